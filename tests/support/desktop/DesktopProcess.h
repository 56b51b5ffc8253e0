#pragma once
// One program the test desktop runs (a server, the window manager, an app): a child in a process
// group of its own, so that stopping it also ends whatever it started, with only the environment it
// is given and its output appended to a log file. The kernel ends it should the test die first.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorn::test {

class DesktopProcess {
public:
    struct Start {
        std::vector<std::string> command;     // the program (searched on PATH) and its arguments
        std::vector<std::string> environment; // the whole environment, "NAME=value" each
        std::filesystem::path output;         // stdout and stderr are appended here; none: /dev/null
    };

    explicit DesktopProcess(const Start& start);
    ~DesktopProcess(); // stop()
    DesktopProcess(const DesktopProcess&) = delete;
    DesktopProcess& operator=(const DesktopProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    // Still running: not reaped, and not a program that could not be started.
    bool running();
    const std::filesystem::path& output() const { return output_; }

    // The exit status (as waitpid reports it) once the program ended within the time, else none.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // SIGTERM to the whole group, then SIGKILL to it after `grace`; always reaped at the end.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path output_;
};

// Runs a short command to its end, at most `timeout` (then its group is killed). The status is
// none when it did not end in time; the output is its stdout and stderr, cut at `maxOutput` bytes.
struct CommandResult {
    std::optional<int> status;
    std::string output;
    bool succeeded() const;
};
CommandResult runCommand(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                         std::chrono::milliseconds timeout, std::size_t maxOutput = 64 * 1024);

} // namespace vorn::test
