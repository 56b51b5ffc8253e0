#pragma once
// One external program run as a child process with a time-out.
//
// The child starts as the leader of a new process group. What it writes to standard error is kept
// (the last 4096 bytes), and so is its standard output when asked for (likewise, or whole up to a
// limit for a caller that needs all of it); both pipes are read together, so a child that fills one
// of them never stalls. When the time-out strikes, the outcome `timedOut` is
// reported at once; the whole group, and every descendant that has left it for a group or session of
// its own, gets SIGTERM, and `grace` seconds later SIGKILL if still there (a descendant only while it
// is still the same process, known by its start time). The child is reaped; exactly one outcome
// reaches the completion, always through the main thread's scheduler.
//
// Each job has its own I/O thread, named "vorn.process.io", running the program's one child watch
// (base/ChildWatch): it waits on the pipes and on a process descriptor of the child, without polling. The thread keeps the job alive until the child has been
// reaped and both pipes have reached their end (a descendant that keeps standard error open holds it
// that long); callers may drop the job they get back. Children still running when the program quits
// are left running.

#include "actions/DuziCommandEnvironment.h"
#include "base/ChildWatch.h"
#include "base/Scheduler.h"

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziProcessJob : public std::enable_shared_from_this<DuziProcessJob> {
public:
    static constexpr std::size_t tailLimit = 4096;

    struct Outcome {
        enum class Kind { exited, timedOut, cancelled, failedToStart };
        Kind kind = Kind::failedToStart;
        // For `exited`: the exit status (0 to 255), or 128 plus the signal that ended the child.
        int status = 0;

        static Outcome exited(int status) { return {Kind::exited, status}; }
        static Outcome timedOut() { return {Kind::timedOut, 0}; }
        static Outcome cancelled() { return {Kind::cancelled, 0}; }
        static Outcome failedToStart() { return {Kind::failedToStart, 0}; }
        friend bool operator==(const Outcome& a, const Outcome& b)
        {
            return a.kind == b.kind && (a.kind != Kind::exited || a.status == b.status);
        }
    };

    struct Report {
        Outcome outcome;
        std::string errorText;  // the kept standard error as UTF-8 (ill-formed bytes replaced), untrimmed
        std::string outputText; // the kept standard output, when captured
        // The whole output was asked for and passed its limit: outputText is empty, not partial.
        bool outputOverflowed = false;
    };
    using Completion = std::function<void(const Report&)>;

    struct Request {
        std::string executable; // an absolute path, used as it stands and as argv[0]
        std::vector<std::string> arguments;
        DuziEnvironment environment; // the child's whole environment
        std::optional<std::string> workingDirectory;
        double timeout = 120; // seconds, from the start
        double grace = 2;     // seconds between SIGTERM and SIGKILL
        bool captureOutput = false;
        // Above 0: standard output is kept whole up to this many bytes instead of only its end.
        std::size_t wholeOutputLimit = 0;
    };

    // Starts the child. The completion runs once, later, on `main`; with `failedToStart` and empty
    // texts (and no job returned) when the child could not be started. `main` must outlive the job's
    // report.
    static std::shared_ptr<DuziProcessJob> launchJob(Scheduler& main, Request request, Completion done);

    ~DuziProcessJob();
    DuziProcessJob(const DuziProcessJob&) = delete;
    DuziProcessJob& operator=(const DuziProcessJob&) = delete;

    pid_t pid() const { return pid_; }
    pid_t pgid() const { return pid_; }
    // The child has been reaped and both pipes are closed: the job's thread has finished its work.
    bool hasEnded() const { return ended_.load(); }

private:
    struct Identity {
        pid_t pid;
        unsigned long long startTime;
    };

    DuziProcessJob(Scheduler& main, pid_t pid, int errorFd, int outputFd, const Request& request, Completion done);

    void run();
    double due(double now);
    void exited(int status);
    void finish(Outcome outcome);
    void terminateGroup();
    void killSurvivors();
    void deliver(Outcome outcome);

    Scheduler& main_;
    const pid_t pid_;
    const double grace_;
    Completion done_;

    // Touched only by the job's own thread once it runs.
    ChildWatch watch_;
    ChildWatch::Owner owner_;
    double deadline_;
    std::optional<double> killAt_;
    std::vector<double> retries_;
    bool settled_ = false;
    std::vector<Identity> departed_; // descendants that left the group, signalled by pid
    std::atomic<bool> ended_{false};
};

} // namespace vorn
