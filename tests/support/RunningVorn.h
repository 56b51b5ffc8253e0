#pragma once
// The real `vorn` program started as a user would start it, for the end-to-end tests: a child
// process with only the environment the test gives it (no variable of the test's own leaks in),
// its output appended to a file of the test's, and killed with the test if the test dies first.
#include <chrono>
#include <cstdint>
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

// How long a start of the program may take before a case gives up: the sanitizer build loads a
// program of nearly a gigabyte and starts it slowly, for many seconds on a loaded two-core machine.
inline constexpr std::chrono::seconds kProgramStart{90};
// How long the warm-up of the first ring may take: a few seconds in the sanitizer build on an idle
// machine, over a minute on a loaded one.
inline constexpr std::chrono::seconds kWarmUp{180};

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
    // stop() once the first ring is warm (when the run has rings), and true only for an exit with status 0.
    bool quitCleanly(std::chrono::milliseconds timeout = std::chrono::seconds(15));
    // How the program ended (or that it has not), what it wrote (where a sanitizer's report goes) and
    // this run's log: what a failed quit says, before the test's folders go.
    std::string ending() const;

    std::string logText() const;
    bool waitForLog(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(15),
                    std::chrono::milliseconds step = std::chrono::milliseconds(25)) const;
    // The part of the log this run wrote: a case that starts the program twice in one folder has
    // the first run's lines ("started with" among them) in the same file.
    std::string logSinceStart() const;
    bool waitForLogSinceStart(const std::string& text, std::chrono::milliseconds timeout = kProgramStart) const;
    // Until this run logged that it started.
    bool waitUntilStarted(std::chrono::milliseconds timeout = kProgramStart) const;
    // Until this run has warmed its first ring. The warm-up holds the main thread (for seconds under
    // the sanitizers on a loaded machine): keys and buttons sent meanwhile queue and arrive in one
    // burst, where a second press of a toggling shortcut closes the ring the first one opened. A case
    // that presses anything waits for this first.
    bool waitUntilWarm(std::chrono::milliseconds timeout = kWarmUp) const;

private:
    void kill();

    pid_t pid_ = -1;
    std::optional<int> status_;
    bool killed_ = false; // by this side, after it did not end by itself
    std::filesystem::path output_;
    std::filesystem::path log_;
    std::uintmax_t logSizeAtStart_ = 0;
};

} // namespace vorn::test
