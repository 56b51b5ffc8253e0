#include "base/FakeScheduler.h"
#include "toolkit/animation/Animated.h"
#include "toolkit/animation/GenerationSteps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vorn;

TEST(GenerationSteps, SupersededStepDoesNothingAndCurrentOneRuns)
{
    FakeScheduler scheduler;
    GenerationSteps steps(scheduler);
    std::vector<std::string> ran;

    const auto first = steps.begin();
    steps.nextTurn(first, [&] { ran.push_back("first next turn"); });
    steps.after(first, 0.3, [&] { ran.push_back("first later"); });
    scheduler.runPending();
    EXPECT_EQ(ran, std::vector<std::string>{"first next turn"});

    const auto second = steps.begin(); // a newer event before the 0.3 s step is due
    steps.after(second, 0.2, [&] { ran.push_back("second later"); });
    scheduler.advance(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first next turn", "second later"}));
    EXPECT_EQ(scheduler.pendingCount(), 0u); // the stale step ran and found another generation
}

TEST(GenerationSteps, StagedClockRunsAnimatedValueAndIsSafeAfterOwnerIsGone)
{
    // The fan clock pattern: set without animation, then animate on the next turn, then snap.
    FakeScheduler scheduler;
    Animated<double> clock(0.7);
    bool snapped = false;
    {
        GenerationSteps steps(scheduler);
        const auto token = steps.begin();
        clock.set(0, scheduler.now(), Transaction::immediate());
        steps.nextTurn(token, [&] { clock.set(1.2, scheduler.now(), Transaction::animated(Animation::linear(0.6))); });
        steps.after(token, 0.65, [&] { clock.set(1.2, scheduler.now(), Transaction::immediate()); });
        scheduler.runPending();
        EXPECT_EQ(clock.value(scheduler.now()), 0);
        scheduler.advance(0.3);
        EXPECT_NEAR(clock.value(scheduler.now()), 0.6, 1e-9);

        const auto newer = steps.begin();
        steps.after(newer, 10, [&] { snapped = true; });
    }
    scheduler.advance(20); // the owner is gone: neither step may touch anything
    EXPECT_FALSE(snapped);
}
