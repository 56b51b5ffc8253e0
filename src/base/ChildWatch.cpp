/*
 * Follows one child process with a poll loop that reads its two pipes, notices its end and wakes
 * for the owner's deadlines. Each turn of run asks the owner's due callback for the next wake
 * time, waits, then drains the pipes that woke it and reaps the child if it ended. Descriptors set
 * to -1 and the reaped flag are the shared state that decides when the loop stops. watchChildStart
 * runs such a loop on a detached thread to report how a launch went.
 */
#include "base/ChildWatch.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

namespace vorn {

namespace {

// Resetting the caller's variable to -1 prevents a second close, which could hit an unrelated file
// that got the same number, and lets run see that the pipe has ended.
void closeIfOpen(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

} // namespace

double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int openProcessDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) return static_cast<int>(fd);
#endif
    (void)pid;
    // The caller then falls back to checking at intervals.
    return -1;
}

// Both pipes must be non-blocking, because drain reads until the system says there is nothing
// more. A zero, negative or NaN interval becomes 0.05 seconds, since zero would make the loop
// spin.
ChildWatch::ChildWatch(pid_t pid, int errorFd, int outputFd, std::size_t keep, double exitCheckWithoutDescriptor)
    : pid_(pid), errorFd_(errorFd), outputFd_(outputFd), processFd_(openProcessDescriptor(pid)), keep_(keep),
      exitCheckWithoutDescriptor_(exitCheckWithoutDescriptor > 0 ? exitCheckWithoutDescriptor : 0.05)
{
}

// Closes the descriptors only: a child not yet reaped is neither killed nor waited for.
ChildWatch::~ChildWatch()
{
    closeIfOpen(errorFd_);
    closeIfOpen(outputFd_);
    closeIfOpen(processFd_);
}

void ChildWatch::keepWholeOutput(std::size_t limit) { wholeOutputLimit_ = limit; }

void ChildWatch::run(const Owner& owner)
{
    reap(owner); // a child that ended before the watch began is noticed at once
    while (!(reaped_ && errorFd_ < 0 && outputFd_ < 0)) {
        const double now = monotonicSeconds();
        double next = owner.due ? owner.due(*this, now) : never;
        // The due callback may itself have reaped the child and drained the pipes. Polling nothing
        // without a timeout would then wait forever.
        if (reaped_ && errorFd_ < 0 && outputFd_ < 0) break;

        // Read after the due callback, which may have changed the hold. A held child that has
        // ended would keep its descriptor readable and make poll return at once, so it is left
        // out.
        const bool watchExit = !reaped_ && !held_;
        if (watchExit && processFd_ < 0) next = std::min(next, now + exitCheckWithoutDescriptor_);
        int waitMs = -1;
        // Rounding up avoids waking just before the deadline: 0.4 ms left waits 1 ms, where
        // rounding down would spin at 0. With no deadline, waitMs stays -1 and poll waits for an
        // event.
        if (std::isfinite(next))
            waitMs = static_cast<int>(std::clamp(std::ceil((next - now) * 1000.0), 0.0, static_cast<double>(INT_MAX)));
        else if (std::isnan(next))
            waitMs = 0;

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
        if (::poll(fds, count, waitMs) < 0) {
            // A lasting poll error would otherwise turn the loop into a busy one.
            if (errno != EINTR) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // Tests for any event, not just POLLIN, because a closed pipe may report only a hang-up
        // and must still be read to its end.
        if (errorSlot >= 0 && fds[errorSlot].revents) drain(errorFd_, errorText_, false);
        if (outputSlot >= 0 && fds[outputSlot].revents) drain(outputFd_, outputText_, wholeOutputLimit_ > 0);
        if ((processSlot >= 0 && fds[processSlot].revents) || (watchExit && processFd_ < 0)) reap(owner);
    }
    closeIfOpen(processFd_);
}

void ChildWatch::reap(const Owner& owner)
{
    if (reaped_ || held_) return;
    int status = 0;
    const pid_t result = ::waitpid(pid_, &status, WNOHANG);
    int code = 0;
    if (result == pid_) {
        // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
        code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    } else if (result < 0 && errno == ECHILD) {
        // Someone else reaped the child (signal disposition or a stray wait): its status is lost.
        code = 255;
    } else {
        return; // still running
    }
    // Set before the callback, so that a reap called from inside it does nothing. The drain comes
    // first so that the owner sees the child's last words; a pipe that a grandchild still holds
    // stays open, and run goes on reading it.
    reaped_ = true;
    closeIfOpen(processFd_);
    drain();
    if (owner.exited) owner.exited(*this, code);
}

void ChildWatch::drain()
{
    drain(errorFd_, errorText_, false);
    drain(outputFd_, outputText_, wholeOutputLimit_ > 0);
}

void ChildWatch::drain(int& fd, std::string& text, bool whole)
{
    char buffer[16384];
    while (fd >= 0) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            const auto size = static_cast<std::size_t>(got);
            if (!whole) {
                text.append(buffer, size);
                // With a bound of 4, "abc" followed by "def" leaves "cdef".
                if (text.size() > keep_) text.erase(0, text.size() - keep_);
            } else if (!outputOverflowed_) {
                // Text that exactly reaches the limit is still kept. With a limit of 10 and 8
                // bytes held, 3 more drop everything.
                if (text.size() + size > wholeOutputLimit_) {
                    // Past the limit the output is refused whole rather than kept in part.
                    outputOverflowed_ = true;
                    // Swapping with an empty string gives the memory back, which clear() need not
                    // do.
                    std::string().swap(text);
                } else {
                    text.append(buffer, size);
                }
            }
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

void watchChildStart(pid_t pid, int errorFd, double startCheck, std::size_t keep, const char* threadName,
                     std::function<void(ChildStart)> report)
try {
    const double check = startCheck > 0 ? startCheck : 0; // NaN counts as 0
    // The thread outlives this call and copies only the pointer threadName, so the name must stay
    // valid, as a string literal does.
    std::thread([pid, errorFd, check, keep, threadName, report] {
        pthread_setname_np(pthread_self(), threadName);
        ChildWatch watch(pid, errorFd, -1, keep);
        const double deadline = monotonicSeconds() + check;
        bool reported = false;
        ChildWatch::Owner owner;
        // With a check of 0.5 seconds, a child that ends at 0.2 is reported with its status and
        // error text; one alive at 0.5 is reported as running, and its later end goes unreported.
        owner.due = [&](ChildWatch&, double now) {
            if (reported) return ChildWatch::never;
            if (now < deadline) return deadline;
            reported = true;
            report({false, true, 0, {}});
            return ChildWatch::never;
        };
        owner.exited = [&](ChildWatch& watched, int status) {
            if (reported) return;
            reported = true;
            report({false, false, status, watched.errorText()});
        };
        watch.run(owner);
        if (!reported) report({false, true, 0, {}});
    }).detach();
} catch (...) {
    // Nothing could watch the child: end it rather than leave it unreaped.
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (errorFd >= 0) ::close(errorFd);
    report({true, false, 127, {}});
}

} // namespace vorn
