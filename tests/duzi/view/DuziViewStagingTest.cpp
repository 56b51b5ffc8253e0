/*
 * Checks how an opened group fan and a ring's arrival are staged over time. Each test shows view
 * values in a world, moves that world's scheduler forward by hand and reads the clocks kept in the
 * view state. Opening, closing or swapping a fan means showing a new view with another expansion;
 * the staging compares it with the fan it already holds and starts, keeps, reverses or removes it.
 * The order of show and advance therefore matters, since a clock read right after a show has had
 * no time to run.
 */
#include "ViewFixture.h"

#include "duzi/view/DuziViewStaging.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A live ring with a group seat whose fan has `items` items, in a design with a signature.
struct FanWorld : ViewWorld {
    DuziGroup inner;
    DuziGroup outer;
    DuziConfiguration config;

    FanWorld(DuziThemeKind design, int items = 3)
    {
        // The inner group comes first because the seats of the outer ring refer to its id.
        inner = ring({items}, "Inner");
        outer = ring({8});
        // Two seats open the same group, so a test can move to another seat while the items stay
        // the same.
        for (int slot : {2, 5}) {
            outer.layers[0].slots[static_cast<std::size_t>(slot)].kind = DuziActionKind::group;
            outer.layers[0].slots[static_cast<std::size_t>(slot)].groupID = inner.id;
        }
        config = configWith(outer, design, true);
        config.groups.push_back(inner);
        show(DuziView::live(outer, config, std::nullopt));
    }
    // Eight seats stand 45 degrees apart, so slot 2 gives an angle of 90 and slot 5 gives 225.
    DuziExpansion fanAt(int slot) { return DuziExpansion{{0, slot}, inner, slot * 45.0, 8}; }
    // Changes nothing but the expansion of the view shown last; an empty fan closes it. It needs
    // an earlier show, which the constructor has done.
    void open(std::optional<DuziExpansion> fan)
    {
        DuziView view = *state->view();
        view.expansion = std::move(fan);
        show(std::move(view));
    }
    const DuziDesignProfile& profile() { return context().profile(); }
    // Clocks are read at the scheduler's present time, so they stand still until a test advances
    // it.
    double fanT() { return state->fanT.value(scheduler.now()); }
    double fanC() { return state->fanC.value(scheduler.now()); }
};

} // namespace

TEST(DuziViewStaging, AFanOpensRunsItsClockAndTheSameFanAgainDoesNotRestart)
{
    FanWorld world(DuziThemeKind::original);
    world.open(world.fanAt(2));
    EXPECT_EQ(world.state->fanShown, world.fanAt(2));
    world.scheduler.advance(0.01);
    world.scheduler.advance(5);
    EXPECT_DOUBLE_EQ(world.fanT(), 1.2);
    // The same fan again (a new value, equal fan): nothing restarts.
    DuziView view = *world.state->view();
    world.show(view);
    EXPECT_DOUBLE_EQ(world.fanT(), 1.2);
    // Another seat's fan restarts the clock.
    world.open(world.fanAt(5));
    // No time has passed since the new fan was shown, so a restarted clock reads exactly 0 while a
    // kept one would still read 1.2.
    EXPECT_DOUBLE_EQ(world.fanT(), 0);
}

TEST(DuziViewStaging, AClosingFanFadesThenGoesAndReopeningDuringTheFadeRestarts)
{
    FanWorld world(DuziThemeKind::original);
    world.open(world.fanAt(2));
    world.scheduler.advance(3);
    world.open(std::nullopt);
    // Just 0.05 s into the fade: the closing clock has left 0, but the fan must stay in the state
    // to be drawn.
    world.scheduler.advance(0.05);
    EXPECT_GT(world.fanC(), 0);
    EXPECT_TRUE(world.state->fanShown);
    world.open(world.fanAt(2)); // back within the fade
    EXPECT_DOUBLE_EQ(world.fanT(), 0);
    EXPECT_DOUBLE_EQ(world.fanC(), 0);
    // Three seconds are long enough for a removal to run, as the second closing below shows, so
    // the first one has had its chance here and must have left the fan alone.
    world.scheduler.advance(3); // the stale removal finds a newer generation
    EXPECT_TRUE(world.state->fanShown);
    world.open(std::nullopt);
    world.scheduler.advance(3);
    EXPECT_FALSE(world.state->fanShown);
    // Removal also puts the clock back to 0, ready for the next opening.
    EXPECT_DOUBLE_EQ(world.fanT(), 0);
}

TEST(DuziViewStaging, AConsoleFanRunsBackAndComesForwardWhenTheSameSeatReturns)
{
    FanWorld world(DuziThemeKind::console, 1);
    ASSERT_TRUE(world.profile().fanReversesClock);
    world.open(world.fanAt(2));
    world.scheduler.advance(3);
    world.open(std::nullopt);
    EXPECT_TRUE(world.state->fanReversing);
    // The clock stood at 1.2 and is cut to 0.6 at the moment of closing. That value belongs to a
    // fan of one item, which is why this world is built with 1.
    EXPECT_DOUBLE_EQ(world.fanT(), 0.6); // min(1.2, S(1) = 0.6)
    world.scheduler.advance(0.02);
    world.open(world.fanAt(2));
    EXPECT_FALSE(world.state->fanReversing);
    world.scheduler.advance(5);
    EXPECT_TRUE(world.state->fanShown); // the pending removal did nothing
    EXPECT_DOUBLE_EQ(world.fanT(), 1.2);
}

TEST(DuziViewStaging, DesignsWithoutASignatureAndPreviewsLeaveTheFanStatesAlone)
{
    for (DuziThemeKind design : {DuziThemeKind::halo, DuziThemeKind::obsidian, DuziThemeKind::solaris}) {
        FanWorld world(design);
        world.open(world.fanAt(2));
        EXPECT_FALSE(world.state->fanShown);
        // The state holds no fan here, yet the expansion is still reported, so for these designs
        // it comes straight from the view.
        EXPECT_EQ(DuziViewStaging::shownExpansion(world.context()), world.fanAt(2));
    }
}

TEST(DuziViewStaging, TheSignatureClockRunsTo1Point7AndShortLengthsCountAs0Point3)
{
    FanWorld world(DuziThemeKind::original);
    DuziDesignTuning tuning = world.config.motion.tuning(DuziThemeKind::original);
    tuning.length = 0.1;
    world.config.motion.setTuning(tuning, DuziThemeKind::original);
    // The changed tuning reaches the state only through a newly shown view.
    world.show(DuziView::live(world.outer, world.config, std::nullopt));
    DuziViewStaging::startSignatureClock(*world.state);
    world.scheduler.runPending();
    const double pace = world.context().profile().pace;
    const double duration = 0.3 * 1.7 / pace;
    // With a length of 0.3 half the duration brings the clock to about 0.85, half of 1.7. Had 0.1
    // been taken as it is, the whole run would already be over at this point.
    world.scheduler.advance(duration / 2);
    EXPECT_NEAR(world.state->sigT.value(world.scheduler.now()), 0.85, 0.05);
    world.scheduler.advance(duration);
    EXPECT_DOUBLE_EQ(world.state->sigT.value(world.scheduler.now()), 1.7);
}

TEST(DuziViewStaging, ObsidianKeepsItsSizeAndTurnWhileArriving)
{
    ViewWorld world;
    DuziGroup group = ring({8});
    world.show(DuziView::live(group, configWith(group, DuziThemeKind::obsidian, true), std::nullopt));
    const DuziPose pose = DuziViewStaging::duziPose(world.context());
    EXPECT_DOUBLE_EQ(pose.scale, 1);
    EXPECT_DOUBLE_EQ(pose.rotation, 0);
    EXPECT_DOUBLE_EQ(pose.rise, 0);
    // The hidden phase shows that the pose above belongs to a ring still waiting to arrive and not
    // to one at rest.
    EXPECT_EQ(DuziViewStaging::arrivalPhase(world.context()), DuziArrivalPhase::hidden);
}
