#pragma once
// When to let the desktop go because the main thread stopped answering: the plain rule behind
// DesktopWatchdog. While something holds the desktop (and for a short while after, as the ring's
// windows fade), the watch asks the main thread to answer a ping; a ping left unanswered for
// `stalledAfter` means the desktop is released, once per stall. The answer that finally comes says
// the main thread is back, so that it can put its own state right. Nothing is watched at rest.

#include <optional>

namespace vorn {

struct DesktopStallTiming {
    double tick = 0.1;         // how often the watchdog looks while armed
    double stalledAfter = 1.4; // an unanswered ping this old is a stall
    double linger = 2.0;       // watched this long after the hold ends (windows still fading)
};

class DesktopStallWatch {
public:
    using Timing = DesktopStallTiming;
    enum class Step {
        sleep,   // nothing to watch: wait for a hold
        ping,    // ask the main thread (a ping sent at now)
        wait,    // look again after a tick
        release, // let the desktop go now
    };

    explicit DesktopStallWatch(Timing timing = {}) : timing_(timing) {}

    void setHeld(bool held, double now);
    bool armed(double now) const;
    // What to do at `now`; `ping` and `release` are what the caller does next.
    Step step(double now);
    // The main thread answered the ping sent at `sentAt`; true when it comes back from a stall that
    // released the desktop (once per stall).
    bool answered(double sentAt);

    const Timing& timing() const { return timing_; }
    std::optional<double> pingSentAt() const { return pingSentAt_; }

private:
    Timing timing_;
    bool held_ = false;
    double lingerUntil_ = 0;
    std::optional<double> pingSentAt_;
    bool released_ = false;
};

} // namespace vorn
