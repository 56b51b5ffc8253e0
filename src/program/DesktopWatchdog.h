#pragma once
// A thread that does not depend on the main loop and lets the desktop go when the main thread stops
// answering while something holds it (the ring's keyboard grab, its catcher, a popup's grab). It
// sleeps while nothing is held; while something is, it pings the main thread through the scheduler
// every tick (DesktopStallWatch says when a silence is a stall). On a stall it calls `release` on its
// own thread, once; when the main thread answers again, `recovered` runs there so that it can close
// what was taken from under it.

#include "base/Scheduler.h"
#include "program/DesktopStallWatch.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vorn {

struct DesktopWatchdogSetup {
    Scheduler& main;
    // On the watchdog's thread; says why in the sentence it is given.
    std::function<void(const std::string& why)> release;
    // On the main thread, after a release, once it answers again.
    std::function<void()> recovered;
    DesktopStallWatch::Timing timing{};
    std::function<double()> clock{}; // empty: the steady clock
};

class DesktopWatchdog {
public:
    explicit DesktopWatchdog(DesktopWatchdogSetup setup);
    ~DesktopWatchdog();
    DesktopWatchdog(const DesktopWatchdog&) = delete;
    DesktopWatchdog& operator=(const DesktopWatchdog&) = delete;

    // Something holds the desktop (true) or no longer does; from the main thread.
    void setHeld(bool held);
    bool armed() const;

private:
    struct Shared;
    void run();

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

} // namespace vorn
