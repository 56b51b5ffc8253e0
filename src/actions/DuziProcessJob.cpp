#include "actions/DuziProcessJob.h"

#include "actions/DuziChildSpawn.h"
#include "actions/DuziProcessTable.h"
#include "actions/DuziTextLines.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <limits>
#include <thread>

namespace vorn {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Without a process descriptor (an old kernel), the child's end is looked for this often.
constexpr double kExitCheckWithoutDescriptor = 0.05;
// After SIGKILL, the child is looked for again at these delays; its end also wakes the thread.
constexpr double kReapRetries[] = {0.05, 0.3, 1.0, 3.0};

double monotonicNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double nonNegative(double seconds) { return seconds > 0 ? seconds : 0; } // NaN counts as 0

void closeIfOpen(int& fd)
{
    if (fd >= 0) close(fd);
    fd = -1;
}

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

    std::shared_ptr<DuziProcessJob> job(new DuziProcessJob(main, child->pid, child->errorFd, child->outputFd,
                                                           request.timeout, request.grace, std::move(done)));
    job->processFd_ = openProcessDescriptor(child->pid);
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

DuziProcessJob::DuziProcessJob(Scheduler& main, pid_t pid, int errorFd, int outputFd, double timeout, double grace,
                               Completion done)
    : main_(main), pid_(pid), grace_(nonNegative(grace)), errorFd_(errorFd), outputFd_(outputFd),
      done_(std::move(done)), deadline_(monotonicNow() + nonNegative(timeout))
{
}

DuziProcessJob::~DuziProcessJob()
{
    closeIfOpen(errorFd_);
    closeIfOpen(outputFd_);
    closeIfOpen(processFd_);
}

void DuziProcessJob::run()
{
    reap(); // a child that ended before the thread started is noticed at once
    while (!(reaped_ && errorFd_ < 0 && outputFd_ < 0)) {
        const double now = monotonicNow();
        if (!settled_ && now >= deadline_) {
            reap(); // a child that ended in the same instant has exited, not timed out
            drain(errorFd_, errorTail_); // the report carries everything written up to the deadline
            drain(outputFd_, outputTail_);
            finish(Outcome::timedOut());
            continue;
        }
        if (killAt_ && now >= *killAt_) {
            killAt_.reset();
            killSurvivors();
            continue;
        }
        if (!retries_.empty() && now >= retries_.front()) {
            retries_.erase(retries_.begin());
            reap();
            continue;
        }

        // While the group is being ended the child is left unreaped, so that its process group id
        // cannot be handed to another process before SIGKILL has gone out.
        const bool watchExit = !reaped_ && !terminating_;
        double next = kInfinity;
        if (!settled_) next = std::min(next, deadline_);
        if (killAt_) next = std::min(next, *killAt_);
        if (!retries_.empty()) next = std::min(next, retries_.front());
        if (watchExit && processFd_ < 0) next = std::min(next, now + kExitCheckWithoutDescriptor);
        int waitMs = -1;
        if (next != kInfinity)
            waitMs = static_cast<int>(std::clamp(std::ceil((next - now) * 1000.0), 0.0, static_cast<double>(INT_MAX)));

        pollfd fds[3];
        nfds_t count = 0;
        int errorSlot = -1, outputSlot = -1, processSlot = -1;
        if (errorFd_ >= 0) {
            errorSlot = static_cast<int>(count);
            fds[count++] = {errorFd_, POLLIN, 0};
        }
        if (outputFd_ >= 0) {
            outputSlot = static_cast<int>(count);
            fds[count++] = {outputFd_, POLLIN, 0};
        }
        if (watchExit && processFd_ >= 0) {
            processSlot = static_cast<int>(count);
            fds[count++] = {processFd_, POLLIN, 0};
        }
        const int ready = poll(fds, count, waitMs);
        if (ready < 0) {
            if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        if (errorSlot >= 0 && fds[errorSlot].revents) drain(errorFd_, errorTail_);
        if (outputSlot >= 0 && fds[outputSlot].revents) drain(outputFd_, outputTail_);
        if ((processSlot >= 0 && fds[processSlot].revents) || (watchExit && processFd_ < 0)) reap();
    }
    closeIfOpen(processFd_);
    ended_ = true;
}

void DuziProcessJob::append(std::string& tail, const char* bytes, std::size_t count)
{
    tail.append(bytes, count);
    if (tail.size() > tailLimit) tail.erase(0, tail.size() - tailLimit);
}

void DuziProcessJob::drain(int& fd, std::string& tail)
{
    char buffer[tailLimit];
    while (fd >= 0) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            append(tail, buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            closeIfOpen(fd); // end of file: every writer has closed its end
        } else if (errno == EINTR) {
            continue;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return; // nothing more for now
        } else {
            closeIfOpen(fd); // a broken pipe reads as its end
        }
    }
}

void DuziProcessJob::reap()
{
    if (reaped_ || terminating_) return;
    int status = 0;
    const pid_t result = waitpid(pid_, &status, WNOHANG);
    int code = 0;
    if (result == pid_) {
        code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    } else if (result < 0 && errno == ECHILD) {
        // Someone else reaped the child (signal disposition or a stray wait): its status is lost.
        code = 255;
    } else {
        return; // still running
    }
    reaped_ = true;
    retries_.clear();
    closeIfOpen(processFd_);
    drain(errorFd_, errorTail_);
    drain(outputFd_, outputTail_);
    if (!settled_) {
        settled_ = true;
        deliver(Outcome::exited(code));
    }
}

void DuziProcessJob::finish(Outcome outcome)
{
    if (settled_) return;
    settled_ = true;
    if (outcome.kind == Outcome::Kind::timedOut || outcome.kind == Outcome::Kind::cancelled) {
        terminating_ = true;
        terminateGroup();
    }
    deliver(outcome);
}

void DuziProcessJob::terminateGroup()
{
    if (pid_ < 2 || pid_ == getpgrp()) {
        terminating_ = false; // nothing may be signalled; let the child be reaped whenever it ends
        return;
    }
    for (const auto& d : DuziProcessTable::descendants(DuziProcessTable::snapshot(), pid_))
        if (d.pgid != pid_ && d.pid > 1) departed_.push_back({d.pid, d.startTime});
    kill(-pid_, SIGTERM);
    for (const auto& d : departed_) kill(d.pid, SIGTERM);
    killAt_ = monotonicNow() + grace_;
}

void DuziProcessJob::killSurvivors()
{
    if (kill(-pid_, 0) == 0) kill(-pid_, SIGKILL);
    for (const auto& d : departed_) {
        const auto now = DuziProcessTable::entry(d.pid);
        if (now && now->startTime == d.startTime) kill(d.pid, SIGKILL); // still the same process
    }
    terminating_ = false;
    reap();
    if (!reaped_) {
        const double now = monotonicNow();
        for (double delay : kReapRetries) retries_.push_back(now + delay);
    }
}

void DuziProcessJob::deliver(Outcome outcome)
{
    Report report{outcome, DuziActionEngine::repairedUtf8(errorTail_), DuziActionEngine::repairedUtf8(outputTail_)};
    main_.post([done = std::move(done_), report = std::move(report)] {
        if (done) done(report);
    });
    done_ = nullptr;
}

} // namespace vorn
