#pragma once
// The real `vorn` program started as a user would start it, for the end-to-end tests: a child
// process with only the environment the test gives it (no variable of the test's own leaks in),
// its output appended to a file of the test's, and killed with the test if the test dies first.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vorn::test {

// The program the build made.
std::filesystem::path vornProgram();

// "LSAN_OPTIONS=..." for the sanitizer build: a leak inside a system library is not ours to fix.
std::string vornLeakSuppressions();

// Polls `done` until it holds or the time runs out; false on time out.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(15),
             std::chrono::milliseconds step = std::chrono::milliseconds(25));

class RunningVorn {
public:
    struct Start {
        std::vector<std::string> environment; // the whole environment, "NAME=value" each
        std::vector<std::string> arguments;   // after the program's name, e.g. "--login"
        std::filesystem::path output;         // stdout and stderr are appended here
        std::filesystem::path log;            // the program's log file, for logText and waitForLog
    };

    explicit RunningVorn(const Start& start);
    // Killed outright if it still runs: a test that wants a clean quit asks for one with stop().
    ~RunningVorn();
    RunningVorn(const RunningVorn&) = delete;
    RunningVorn& operator=(const RunningVorn&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && !status_; }
    void signal(int number) const;

    // The exit status (as waitpid reports it) once the program ended within the time, else none.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(15),
                                   std::chrono::milliseconds step = std::chrono::milliseconds(20));
    // SIGTERM, then the exit within `timeout`; killed if it does not end by itself. The status when
    // it ended by itself, else none.
    std::optional<int> stop(std::chrono::milliseconds timeout = std::chrono::seconds(15),
                            std::chrono::milliseconds step = std::chrono::milliseconds(20));
    // stop(), and true only for an exit with status 0.
    bool quitCleanly(std::chrono::milliseconds timeout = std::chrono::seconds(15));

    std::string logText() const;
    bool waitForLog(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(15),
                    std::chrono::milliseconds step = std::chrono::milliseconds(25)) const;

private:
    void kill();

    pid_t pid_ = -1;
    std::optional<int> status_;
    std::filesystem::path log_;
};

} // namespace vorn::test
