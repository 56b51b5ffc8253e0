#pragma once
// The main thread's run loop, as the logic sees it: work posted to it runs later on the main thread,
// one piece at a time. The Qt event loop provides the real one (platform/linux/QtScheduler), tests use
// FakeScheduler with a virtual clock.
//
// All methods may be called from any thread. Delays and intervals are in seconds; a negative or NaN
// delay counts as 0, and a repeating interval is at least kMinimumInterval so that a timer can never
// starve the loop.

#include "base/TimerHandle.h"

#include <functional>

namespace vorn {

class Scheduler {
public:
    static constexpr double kMinimumInterval = 0.001;

    virtual ~Scheduler() = default;

    // Runs `work` on the main thread soon, after the work already posted (first in, first out).
    virtual void post(std::function<void()> work) = 0;

    // Runs `work` once, `seconds` from now.
    virtual TimerHandle postAfter(double seconds, std::function<void()> work) = 0;

    // Runs `work` every `interval` seconds, first one interval from now, until cancelled.
    virtual TimerHandle repeating(double interval, std::function<void()> work) = 0;

    // Monotonic time in seconds (the origin is arbitrary; only differences mean something).
    virtual double now() const = 0;

protected:
    static double delayOf(double seconds) { return seconds > 0 ? seconds : 0; } // NaN -> 0
    static double intervalOf(double seconds) { return seconds > kMinimumInterval ? seconds : kMinimumInterval; }
};

} // namespace vorn
