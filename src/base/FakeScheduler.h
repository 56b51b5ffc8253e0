#pragma once
// A Scheduler on a virtual clock: nothing runs until its owner advances it. Tests use it as their
// clock; motions driven by frames (the dial marker) use it as a clock that frame times move.
// advance(seconds) moves the clock forward and runs every piece of work that falls due within the
// window in time order (ties in the order they were scheduled), including work that the work itself
// schedules inside the window; the clock reads each piece's due time while it runs. runPending() runs
// what is due now (plain posts and zero delays). Posting is thread-safe; advance and runPending belong
// to the owner's thread and must not be called from inside scheduled work.

#include "base/Scheduler.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace vorn {

class FakeScheduler final : public Scheduler {
public:
    explicit FakeScheduler(double start = 0) : now_(start) {}

    void post(std::function<void()> work) override;
    TimerHandle postAfter(double seconds, std::function<void()> work) override;
    TimerHandle repeating(double interval, std::function<void()> work) override;
    double now() const override;

    // Returns how many pieces of work ran.
    std::size_t advance(double seconds);
    std::size_t runPending();

    // Scheduled work not yet run or cancelled (a repeating timer counts once).
    std::size_t pendingCount() const;
    std::optional<double> nextDueTime() const;

private:
    struct Item {
        std::shared_ptr<std::function<void()>> work;
        std::shared_ptr<TimerState> state;
        double interval = 0; // 0: runs once
    };
    using Key = std::pair<double, std::uint64_t>; // due time, order of scheduling

    TimerHandle schedule(double due, double interval, std::function<void()> work);
    std::size_t runUntil(double limit);

    mutable std::mutex mutex_;
    double now_;
    std::uint64_t sequence_ = 0;
    std::map<Key, Item> items_;
};

} // namespace vorn
