#include "actions/DuziProcessJob.h"

#include "actions/DuziChildSpawn.h"
#include "actions/DuziProcessTable.h"
#include "actions/DuziTextLines.h"

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace vorn {

namespace {

// Without a process descriptor (an old kernel), the child's end is looked for this often.
constexpr double kExitCheckWithoutDescriptor = 0.05;
// After SIGKILL, the child is looked for again at these delays; its end also wakes the thread.
constexpr double kReapRetries[] = {0.05, 0.3, 1.0, 3.0};

double nonNegative(double seconds) { return seconds > 0 ? seconds : 0; } // NaN counts as 0

} // namespace

std::shared_ptr<DuziProcessJob> DuziProcessJob::launchJob(Scheduler& main, Request request, Completion done)
{
    const auto failed = [&main](Completion& completion) {
        main.post([completion = std::move(completion)] {
            if (completion) completion(Report{Outcome::failedToStart(), {}, {}});
        });
    };

    DuziSpawnRequest spawn;
    spawn.executable = std::move(request.executable);
    spawn.arguments = std::move(request.arguments);
    spawn.environment = std::move(request.environment);
    spawn.workingDirectory = std::move(request.workingDirectory);
    spawn.captureOutput = request.captureOutput;
    const auto child = spawnChild(spawn);
    if (!child) {
        failed(done);
        return nullptr;
    }

    std::shared_ptr<DuziProcessJob> job(
        new DuziProcessJob(main, child->pid, child->errorFd, child->outputFd, request, std::move(done)));
    try {
        std::thread([job] {
            pthread_setname_np(pthread_self(), "vorn.process.io");
            job->run();
        }).detach();
    } catch (...) {
        // No thread to watch the child: end it at once rather than leave it unwatched.
        kill(-child->pid, SIGKILL);
        int status = 0;
        while (waitpid(child->pid, &status, 0) < 0 && errno == EINTR) {
        }
        failed(job->done_);
        return nullptr;
    }
    return job;
}

DuziProcessJob::DuziProcessJob(Scheduler& main, pid_t pid, int errorFd, int outputFd, const Request& request,
                               Completion done)
    : main_(main), pid_(pid), grace_(nonNegative(request.grace)), done_(std::move(done)),
      watch_(pid, errorFd, outputFd, tailLimit, kExitCheckWithoutDescriptor),
      deadline_(monotonicSeconds() + nonNegative(request.timeout))
{
    if (request.wholeOutputLimit > 0) watch_.keepWholeOutput(request.wholeOutputLimit);
    owner_.due = [this](ChildWatch&, double now) { return due(now); };
    owner_.exited = [this](ChildWatch&, int status) { exited(status); };
}

DuziProcessJob::~DuziProcessJob() = default;

void DuziProcessJob::run()
{
    watch_.run(owner_);
    ended_ = true;
}

double DuziProcessJob::due(double now)
{
    if (!settled_ && now >= deadline_) {
        watch_.reap(owner_); // a child that ended in the same instant has exited, not timed out
        watch_.drain();      // the report carries everything written up to the deadline
        finish(Outcome::timedOut());
    }
    if (killAt_ && now >= *killAt_) {
        killAt_.reset();
        killSurvivors();
    }
    while (!retries_.empty() && now >= retries_.front()) {
        retries_.erase(retries_.begin());
        watch_.reap(owner_);
    }
    double next = ChildWatch::never;
    if (!settled_) next = std::min(next, deadline_);
    if (killAt_) next = std::min(next, *killAt_);
    if (!retries_.empty()) next = std::min(next, retries_.front());
    return next;
}

void DuziProcessJob::exited(int status)
{
    retries_.clear();
    if (!settled_) {
        settled_ = true;
        deliver(Outcome::exited(status));
    }
}

void DuziProcessJob::finish(Outcome outcome)
{
    if (settled_) return;
    settled_ = true;
    if (outcome.kind == Outcome::Kind::timedOut || outcome.kind == Outcome::Kind::cancelled) terminateGroup();
    deliver(outcome);
}

void DuziProcessJob::terminateGroup()
{
    if (pid_ < 2 || pid_ == getpgrp()) return; // nothing may be signalled; the child is reaped whenever it ends
    // While the group is being ended the child is left unreaped, so that its process group id cannot
    // be handed to another process before SIGKILL has gone out.
    watch_.holdExit(true);
    for (const auto& d : DuziProcessTable::descendants(DuziProcessTable::snapshot(), pid_))
        if (d.pgid != pid_ && d.pid > 1) departed_.push_back({d.pid, d.startTime});
    kill(-pid_, SIGTERM);
    for (const auto& d : departed_) kill(d.pid, SIGTERM);
    killAt_ = monotonicSeconds() + grace_;
}

void DuziProcessJob::killSurvivors()
{
    if (kill(-pid_, 0) == 0) kill(-pid_, SIGKILL);
    for (const auto& d : departed_) {
        const auto now = DuziProcessTable::entry(d.pid);
        if (now && now->startTime == d.startTime) kill(d.pid, SIGKILL); // still the same process
    }
    watch_.holdExit(false);
    watch_.reap(owner_);
    if (!watch_.reaped()) {
        const double now = monotonicSeconds();
        for (double delay : kReapRetries) retries_.push_back(now + delay);
    }
}

void DuziProcessJob::deliver(Outcome outcome)
{
    Report report{outcome, DuziActionEngine::repairedUtf8(watch_.errorText()),
                  DuziActionEngine::repairedUtf8(watch_.outputText()), watch_.outputOverflowed()};
    main_.post([done = std::move(done_), report = std::move(report)] {
        if (done) done(report);
    });
    done_ = nullptr;
}

} // namespace vorn
