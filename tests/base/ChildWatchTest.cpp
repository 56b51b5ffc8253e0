/*
 * Runs real shell children and checks what ChildWatch and watchChildStart report about their
 * output, errors and exit. startShell forks the child and hands its pid and the read ends of two
 * pipes to the watch. The first two tests drive the watch on the test's own thread through run,
 * with callbacks in an Owner. The last gets its result through a callback, guarded by a mutex and
 * a condition variable.
 */
#include "base/ChildWatch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

using namespace vorn;

namespace {

// The -1 defaults mark a failed start, which the tests catch by asserting that pid is above 0.
struct Started {
    pid_t pid = -1;
    int errorFd = -1;
    int outputFd = -1;
};

// Runs `script` with /bin/sh, its standard error and output on non-blocking pipes.
Started startShell(const std::string& script)
{
    int error[2];
    int output[2];
    if (pipe2(error, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // dup2 leaves close-on-exec off on the copies, so descriptors 1 and 2 survive the exec
        // while the original pipe ends close by themselves.
        dup2(output[1], 1);
        dup2(error[1], 2);
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        // Reached only if the exec failed. _exit skips the exit handlers and stream buffers that
        // the child copied from the test process.
        _exit(127);
    }
    // The parent must drop its write ends, or the read ends would not see end of file after the
    // child is gone.
    close(error[1]);
    close(output[1]);
    fcntl(error[0], F_SETFL, fcntl(error[0], F_GETFL) | O_NONBLOCK);
    fcntl(output[0], F_SETFL, fcntl(output[0], F_GETFL) | O_NONBLOCK);
    return {pid, error[0], output[0]};
}

// A script that writes `count` bytes of "x" to standard output and `count` bytes of "e" to standard
// error, each in several writes.
std::string writing(std::size_t count)
{
    // The exit status 7 shows that the script ran to its end and that the status is passed on,
    // since a plain success would give 0.
    return "n=" + std::to_string(count)
        + "; head -c $n /dev/zero | tr '\\0' x; head -c $n /dev/zero | tr '\\0' e >&2; exit 7";
}

TEST(ChildWatch, KeepsTheEndOfEachPipeOrTheWholeOutputUpToItsLimit)
{
    struct Case {
        std::size_t written;
        std::size_t wholeLimit; // 0: only the last bytes
        std::size_t keptOutput;
        bool overflowed;
    };
    const Case cases[] = {
        {100, 0, 100, false},
        {70000, 0, 4096, false},    // the tail only
        {70000, 70000, 70000, false}, // exactly the limit is kept whole
        {70001, 70000, 0, true},    // one byte more is refused, not cut
        {0, 10, 0, false},
    };
    // 70000 bytes are more than a default Linux pipe holds (65536), so those children can finish
    // only if the watch drains the pipes while they run.
    for (const Case& c : cases) {
        const Started child = startShell(writing(c.written));
        ASSERT_GT(child.pid, 0);
        ChildWatch watch(child.pid, child.errorFd, child.outputFd, 4096);
        if (c.wholeLimit > 0) watch.keepWholeOutput(c.wholeLimit);
        int status = -1;
        int exits = 0;
        ChildWatch::Owner owner;
        owner.exited = [&](ChildWatch&, int code) {
            status = code;
            ++exits;
        };
        watch.run(owner);
        EXPECT_TRUE(watch.reaped());
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(status, 7);
        EXPECT_EQ(watch.outputText(), std::string(c.keptOutput, 'x')) << c.written;
        EXPECT_EQ(watch.outputOverflowed(), c.overflowed) << c.written;
        // The error pipe keeps its last 4096 bytes even when the whole output is asked for: 100
        // written gives 100, 70000 gives 4096.
        EXPECT_EQ(watch.errorText(), std::string(std::min<std::size_t>(c.written, 4096), 'e')) << c.written;
    }
}

TEST(ChildWatch, WakesTheOwnerForItsDeadlineAndHoldsTheExitWhileAsked)
{
    // The child ends at once, but is left unreaped until the owner's deadline lets it go.
    const Started child = startShell("exec 2>&- 1>&-; kill -TERM $$");
    ASSERT_GT(child.pid, 0);
    ChildWatch watch(child.pid, child.errorFd, child.outputFd, 4096);
    watch.holdExit(true);
    const double release = monotonicSeconds() + 0.3;
    bool released = false;
    double exitedAt = 0;
    int status = -1;
    ChildWatch::Owner owner;
    // Before the release time this returns that time as the next deadline; once released it
    // returns never. The flag makes sure the hold is lifted and reap called once only.
    owner.due = [&](ChildWatch& watched, double now) {
        if (!released && now >= release) {
            released = true;
            watched.holdExit(false);
            watched.reap(owner);
        }
        return released ? ChildWatch::never : release;
    };
    owner.exited = [&](ChildWatch&, int code) {
        status = code;
        exitedAt = monotonicSeconds();
    };
    watch.run(owner);
    // Death by a signal is reported as 128 plus its number, so SIGTERM (15) gives 143.
    EXPECT_EQ(status, 128 + SIGTERM);
    EXPECT_GE(exitedAt, release);
}

TEST(ChildWatch, StartCheckReportsRunningOrTheEarlyEndWithItsError)
{
    struct Case {
        const char* script;
        bool running;
        int status;
        const char* error;
    };
    // The first child writes an error text too, but it is still running at the check, so no text
    // is expected. Its exec lets sleep take over the shell's pid, so the later kill hits the sleep
    // itself.
    const Case cases[] = {
        {"echo starting >&2; exec sleep 5", true, 0, ""},
        {"echo 'no display' >&2; exit 3", false, 3, "no display\n"},
        {"exit 0", false, 0, ""},
    };
    for (const Case& c : cases) {
        const Started child = startShell(c.script);
        ASSERT_GT(child.pid, 0);
        // The start check is given the error pipe alone, so the test closes the output end itself.
        close(child.outputFd);
        std::mutex lock;
        std::condition_variable changed;
        std::optional<ChildStart> got;
        watchChildStart(child.pid, child.errorFd, 0.5, 4096, "vorn.test", [&](ChildStart start) {
            std::lock_guard guard(lock);
            got = std::move(start);
            // Notifying under the lock keeps the condition variable alive: the waiting test cannot
            // go on and destroy it until the guard is released.
            changed.notify_all();
        });
        std::unique_lock guard(lock);
        // The predicate is tested before the first wait, so a callback that came earlier is not
        // missed. The 10 seconds only keep a lost callback from hanging the test.
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return got.has_value(); })) << c.script;
        EXPECT_FALSE(got->failedToStart);
        EXPECT_EQ(got->running, c.running) << c.script;
        EXPECT_EQ(got->status, c.status) << c.script;
        EXPECT_EQ(got->errorText, c.error) << c.script;
        if (c.running) kill(child.pid, SIGKILL); // the watch reaps it
    }
}

} // namespace
