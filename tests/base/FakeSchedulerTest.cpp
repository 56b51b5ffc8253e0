/*
 * Drives a scheduler whose clock moves only when the test calls advance, so timing is checked
 * without real waiting. Work is posted with a delay, advance runs what falls due and returns how
 * many pieces ran, and handles cancel single or repeating timers. The tests rely on now() showing
 * the due time of the running work, not the end of the window.
 */
#include "base/FakeScheduler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vorn;

TEST(FakeScheduler, RunsDueWorkInTimeOrderWithTiesInPostOrder)
{
    FakeScheduler scheduler{100};
    std::vector<std::string> log;
    auto note = [&](std::string what) {
        // Logs the time in whole tenths, cut off: 100.25 becomes 1002, the same as 100.2.
        return [&, what] { log.push_back(what + "@" + std::to_string(static_cast<int>(scheduler.now() * 10))); };
    };
    scheduler.postAfter(0.3, note("c"));
    scheduler.postAfter(0.1, note("a"));
    scheduler.postAfter(0.3, note("d"));
    scheduler.post(note("now"));
    scheduler.postAfter(0.2, [&] {
        log.push_back("b@" + std::to_string(static_cast<int>(scheduler.now() * 10)));
        scheduler.post(note("posted-by-b"));    // due at once, before c
        scheduler.postAfter(0.05, note("b+")); // due inside the window
        scheduler.postAfter(5, note("later"));  // outside the window
    });
    // Seven pieces run: the five posted above plus the two that b adds inside the window. Only
    // "later" stays pending, due at 100.2 + 5 = 105.2.
    EXPECT_EQ(scheduler.advance(0.3), 7u);
    EXPECT_EQ(log, (std::vector<std::string>{"now@1000", "a@1001", "b@1002", "posted-by-b@1002", "b+@1002",
                                             "c@1003", "d@1003"}));
    EXPECT_DOUBLE_EQ(scheduler.now(), 100.3);
    EXPECT_EQ(scheduler.pendingCount(), 1u);
    EXPECT_DOUBLE_EQ(*scheduler.nextDueTime(), 105.2);
}

TEST(FakeScheduler, CancellingIsHarmlessAtAnyTime)
{
    FakeScheduler scheduler;
    int ran = 0;
    TimerHandle cancelled = scheduler.postAfter(1, [&] { ran += 100; });
    TimerHandle kept = scheduler.postAfter(1, [&] { ++ran; });
    EXPECT_TRUE(cancelled.isActive());
    cancelled.cancel();
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isActive());
    {
        TimerHandle dropped = scheduler.postAfter(2, [&] { ran += 10; }); // destroying a handle does not cancel
    }
    scheduler.advance(5);
    // 1 from the kept timer plus 10 from the one whose handle is gone; the cancelled one would
    // have added 100.
    EXPECT_EQ(ran, 11);
    EXPECT_FALSE(kept.isActive()); // ran
    kept.cancel();                 // after it ran
    TimerHandle{}.cancel();        // empty
    // Negative and NaN delays count as zero.
    scheduler.postAfter(-1, [&] { ++ran; });
    scheduler.postAfter(std::numeric_limits<double>::quiet_NaN(), [&] { ++ran; });
    EXPECT_EQ(scheduler.runPending(), 2u);
}

TEST(FakeScheduler, RepeatingTimerTicksUntilCancelledEvenFromItsOwnWork)
{
    FakeScheduler scheduler;
    std::vector<double> ticks;
    TimerHandle timer;
    // The handle is declared first and assigned here because the work captures it by reference in
    // order to cancel itself.
    timer = scheduler.repeating(0.25, [&] {
        ticks.push_back(scheduler.now());
        if (ticks.size() == 5) timer.cancel();
    });
    scheduler.advance(0.6);
    EXPECT_EQ(ticks, (std::vector<double>{0.25, 0.5}));
    EXPECT_TRUE(timer.isActive());
    scheduler.advance(10);
    // The window has room for many more ticks, but the fifth one cancels the timer from inside its
    // own work.
    EXPECT_EQ(ticks.size(), 5u);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    // A zero interval is raised to the minimum, so advance still ends.
    int fast = 0;
    auto spin = scheduler.repeating(0, [&] { ++fast; });
    scheduler.advance(0.01);
    // Ten ticks in 0.01 put the minimum interval at 0.001.
    EXPECT_EQ(fast, 10);
    spin.cancel();
}
