#pragma once
// The handle of work scheduled for later (see Scheduler). Copyable; all copies refer to the same timer.
// cancel() stops work that has not run yet, and stops a repeating timer for good; cancelling twice,
// after a one-shot timer ran, or through an empty handle does nothing. Destroying a handle does NOT
// cancel: owners that must not be called after they are gone cancel in their destructor (or make the
// work hold them weakly).
// cancel() may be called from any thread; work that is already running finishes.

#include <atomic>
#include <memory>

namespace vorn {

struct TimerState {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false}; // a one-shot timer ran
};

class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<TimerState> state) : state_(std::move(state)) {}

    void cancel()
    {
        if (state_) state_->cancelled = true;
    }
    // Scheduled and still to run (a repeating timer stays active until cancelled).
    bool isActive() const { return state_ && !state_->cancelled && !state_->finished; }

private:
    std::shared_ptr<TimerState> state_;
};

} // namespace vorn
