#pragma once
// Watching one started child process on the calling thread until it has been reaped and its
// standard-error and standard-output pipes have both reached their end: the pipes are read as they
// fill (so the child never stalls on a full pipe), the child's end is noticed through a process
// descriptor (or, on a kernel without one, by looking every so often), and the owner is woken for its
// own deadlines. Every process-watching loop of the program is this one.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <string>

namespace vorn {

// Seconds on a monotonic clock.
double monotonicSeconds();

// A descriptor that becomes readable when the child ends (a pidfd), or -1 on a kernel without them.
int openProcessDescriptor(pid_t pid);

class ChildWatch {
public:
    static constexpr double never = std::numeric_limits<double>::infinity();

    struct Owner {
        // Does whatever is due at `now` and answers when it wants to be woken next (`never` for no
        // time). Called once on every turn, before waiting.
        std::function<double(ChildWatch&, double now)> due;
        // The child has been reaped; both pipes were read up to that moment. Its status is the exit
        // code (0 to 255), 128 plus the signal that ended it, or 255 when someone else reaped it.
        std::function<void(ChildWatch&, int status)> exited;
    };

    // Takes over the descriptors (-1 for none). `keep` bounds each kept text to its last bytes.
    ChildWatch(pid_t pid, int errorFd, int outputFd, std::size_t keep, double exitCheckWithoutDescriptor = 0.05);
    ~ChildWatch();
    ChildWatch(const ChildWatch&) = delete;
    ChildWatch& operator=(const ChildWatch&) = delete;

    // Keeps standard output whole up to `limit` bytes instead of its last bytes; past the limit it is
    // still read (so the child is not stalled) but dropped, and outputOverflowed() says so.
    void keepWholeOutput(std::size_t limit);

    // Runs the loop until the child has been reaped and both pipes are closed.
    void run(const Owner& owner);

    // Looks once for the child's end, without waiting; does nothing while the exit is held.
    void reap(const Owner& owner);
    // Reads whatever the pipes hold now.
    void drain();
    // While held, the child is left unreaped, so that its process id (and group id) cannot be handed
    // to another process while it is still being signalled.
    void holdExit(bool held) { held_ = held; }

    pid_t pid() const { return pid_; }
    bool reaped() const { return reaped_; }
    const std::string& errorText() const { return errorText_; }
    const std::string& outputText() const { return outputText_; }
    bool outputOverflowed() const { return outputOverflowed_; }

private:
    void drain(int& fd, std::string& text, bool whole);

    const pid_t pid_;
    int errorFd_;
    int outputFd_;
    int processFd_;
    const std::size_t keep_;
    const double exitCheckWithoutDescriptor_;
    std::size_t wholeOutputLimit_ = 0; // 0: keep the last bytes only
    bool outputOverflowed_ = false;
    bool reaped_ = false;
    bool held_ = false;
    std::string errorText_;
    std::string outputText_;
};

// What a child launched for the user (a terminal window, a detached program) did within its start
// check: it failed to start, is still running (which counts as started), or ended with a status and
// what it wrote to standard error.
struct ChildStart {
    bool failedToStart = false;
    bool running = false;
    int status = 0;
    std::string errorText;
};

// Watches a started child on a thread of its own, named `threadName`: reports once, after
// `startCheck` seconds or at the child's earlier end, then goes on draining its standard error, so
// that it never writes into a closed pipe, and reaps it when it ends. When no thread can be made the
// child is killed and reaped at once and the report says it failed to start. The report runs on the
// watching thread (or the caller's, in that failure).
void watchChildStart(pid_t pid, int errorFd, double startCheck, std::size_t keep, const char* threadName,
                     std::function<void(ChildStart)> report);

} // namespace vorn
