#pragma once
// The termination handlers of a driver used without the program (a tool, a test): on SIGTERM,
// SIGINT or SIGHUP every registered driver gives its diversions back on its own main loop, and
// then the signal is raised again with its default action, so the process ends as it would have.
// The program does not use these: it hands the driver a hook into its own quit dispatch, which
// restores first and then quits cleanly.
//
// One set of handlers per process, installed at the first registration and kept. The handler
// only writes the signal number into a pipe; a thread of its own reads it, posts each driver's
// restore to that driver's scheduler and waits for them. A main loop that does not run them
// within `restoreGrace` seconds does not keep the process alive: the signal is raised anyway.
// A signal that was ignored when the handlers were installed stays ignored (nohup keeps working).

#include <array>
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>

namespace vorn {

class Scheduler;

class DuziHIDPPTerminationHandlers {
public:
    static constexpr std::array<int, 3> signals{SIGTERM, SIGINT, SIGHUP};
    static constexpr double restoreGrace = 2;

    // Keeps `restore` registered while it lives. Destroy it before the scheduler goes.
    class Registration {
    public:
        explicit Registration(std::uint64_t id) : id_(id) {}
        ~Registration();
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;

    private:
        std::uint64_t id_;
    };

    // Installs the handlers when this process has none yet (a forked child gets its own), and
    // registers `restore` to run on `scheduler` when a termination signal comes.
    static std::unique_ptr<Registration> install(Scheduler& scheduler, std::function<void()> restore);
};

} // namespace vorn
