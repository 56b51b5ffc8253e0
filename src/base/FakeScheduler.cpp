/*
 * Keeps scheduled work in a map ordered by due time and then by a running number, and runs it as
 * the virtual clock is moved. The posting methods add entries, and advance and runPending both
 * hand a time limit to runUntil, which takes them out in order. One mutex guards the clock, the
 * counter and the map, but is released while work runs.
 */
#include "base/FakeScheduler.h"

namespace vorn {

void FakeScheduler::post(std::function<void()> work)
{
    std::lock_guard lock(mutex_);
    items_.emplace(Key{now_, sequence_++}, Item{std::make_shared<std::function<void()>>(std::move(work)),
                                                std::make_shared<TimerState>(), 0});
}

TimerHandle FakeScheduler::postAfter(double seconds, std::function<void()> work)
{
    std::lock_guard lock(mutex_);
    return schedule(now_ + delayOf(seconds), 0, std::move(work));
}

TimerHandle FakeScheduler::repeating(double interval, std::function<void()> work)
{
    std::lock_guard lock(mutex_);
    double every = intervalOf(interval);
    return schedule(now_ + every, every, std::move(work));
}

// The caller must hold mutex_; locking it again here would deadlock.
TimerHandle FakeScheduler::schedule(double due, double interval, std::function<void()> work)
{
    auto state = std::make_shared<TimerState>();
    items_.emplace(Key{due, sequence_++},
                   Item{std::make_shared<std::function<void()>>(std::move(work)), state, interval});
    return TimerHandle{state};
}

double FakeScheduler::now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

std::size_t FakeScheduler::advance(double seconds)
{
    double target;
    {
        std::lock_guard lock(mutex_);
        target = now_ + delayOf(seconds);
    }
    std::size_t ran = runUntil(target);
    std::lock_guard lock(mutex_);
    // With a timer every 2 seconds, advance(5) from 0 runs it at 2 and 4, and this moves the clock
    // on to 5.
    if (now_ < target) now_ = target;
    return ran;
}

std::size_t FakeScheduler::runPending()
{
    // Work posted for the current time by the work itself runs too, so work that keeps posting
    // itself would never let this return.
    return runUntil(now());
}

std::size_t FakeScheduler::runUntil(double limit)
{
    std::size_t ran = 0;
    for (;;) {
        Item item;
        {
            // Held only while an item is taken out, so that the work can schedule or cancel
            // without deadlock.
            std::lock_guard lock(mutex_);
            auto first = items_.begin();
            if (first == items_.end() || first->first.first > limit) break;
            if (first->first.first > now_) now_ = first->first.first;
            item = std::move(first->second);
            items_.erase(first);
            if (item.state->cancelled) continue;
            // A repeating item goes back before it runs, so its work can cancel the next turn. The
            // copy shares the same callable, so state kept inside it carries over.
            if (item.interval > 0)
                items_.emplace(Key{now_ + item.interval, sequence_++}, item); // next turn, unless cancelled
            else
                item.state->finished = true;
        }
        (*item.work)();
        ++ran;
    }
    return ran;
}

std::size_t FakeScheduler::pendingCount() const
{
    std::lock_guard lock(mutex_);
    std::size_t count = 0;
    // Cancelled items stay in the map until runUntil reaches them, so they are skipped here.
    for (const auto& [key, item] : items_)
        if (!item.state->cancelled) ++count;
    return count;
}

std::optional<double> FakeScheduler::nextDueTime() const
{
    std::lock_guard lock(mutex_);
    for (const auto& [key, item] : items_)
        if (!item.state->cancelled) return key.first;
    return std::nullopt;
}

} // namespace vorn
