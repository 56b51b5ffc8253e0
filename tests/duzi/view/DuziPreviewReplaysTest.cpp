#include "ViewFixture.h"

#include "duzi/view/DuziViewStaging.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

struct ReplayWorld : ViewWorld {
    DuziGroup group;
    DuziConfiguration config;

    explicit ReplayWorld(DuziThemeKind design, bool motion = true, bool withGroupSeat = true)
    {
        DuziGroup inner = ring({3}, "Inner");
        group = ring({6, 6, 6});
        if (withGroupSeat) {
            group.layers[2].slots[1].kind = DuziActionKind::group;
            group.layers[2].slots[1].groupID = inner.id;
        }
        config = configWith(group, design, motion);
        config.groups.push_back(inner);
        show(DuziView::preview(group, config));
    }
    void request(DuziReplayKind kind)
    {
        DuziView view = *state->view();
        view.replay = DuziReplay(kind);
        show(std::move(view));
    }
    double fade() { return state->previewFade.value(scheduler.now()); }
};

} // namespace

TEST(DuziPreviewReplays, OpeningHidesThenArrivesAndPlaysTheSignature)
{
    ReplayWorld world(DuziThemeKind::original);
    world.request(DuziReplayKind::open);
    EXPECT_EQ(world.state->previewPhase, DuziArrivalPhase::hidden);
    EXPECT_TRUE(world.state->previewSigPlaying);
    EXPECT_EQ(world.state->previewSigTheme, DuziThemeKind::original);
    world.scheduler.runPending();
    EXPECT_EQ(world.state->previewPhase, DuziArrivalPhase::shown);
    // Solaris is recorded as original.
    ReplayWorld solaris(DuziThemeKind::solaris);
    solaris.request(DuziReplayKind::open);
    EXPECT_EQ(solaris.state->previewSigTheme, DuziThemeKind::original);
}

TEST(DuziPreviewReplays, AFanReplayOpensTheFirstGroupSeatAndClosesItAgain)
{
    ReplayWorld world(DuziThemeKind::original);
    world.request(DuziReplayKind::fan);
    EXPECT_FALSE(world.state->previewFanParent);
    world.scheduler.advance(0.13);
    EXPECT_EQ(world.state->previewFanParent, (DuziSlotIndex{2, 1})); // after two group-free layers
    world.scheduler.advance(2);
    EXPECT_FALSE(world.state->previewFanParent);
    // A ring without group seats does nothing.
    ReplayWorld plain(DuziThemeKind::original, true, false);
    plain.request(DuziReplayKind::fan);
    plain.scheduler.advance(2);
    EXPECT_FALSE(plain.state->previewFanParent);
}

TEST(DuziPreviewReplays, AFanReplayThatInterruptsAFadingCloseLeavesTheRingVisible)
{
    ReplayWorld world(DuziThemeKind::original); // closes by running its clock back while fading out
    ASSERT_TRUE(world.context().profile().reversesClock);
    world.request(DuziReplayKind::close);
    world.scheduler.advance(world.context().motion.reverseSpan(3) * 0.9);
    EXPECT_LT(world.fade(), 0.9);
    world.request(DuziReplayKind::fan);
    EXPECT_DOUBLE_EQ(world.fade(), 1);
    EXPECT_EQ(world.state->previewPhase, DuziArrivalPhase::shown);
    world.scheduler.advance(3); // the close's restore-and-reopen never runs
    EXPECT_DOUBLE_EQ(world.fade(), 1);
    EXPECT_EQ(world.state->previewPhase, DuziArrivalPhase::shown);
}

TEST(DuziPreviewReplays, ClosesByKind)
{
    {
        // Motion off: nothing visible happens, the preview fan is cleared.
        ReplayWorld world(DuziThemeKind::original, false);
        world.state->previewFanParent = DuziSlotIndex{2, 1};
        world.request(DuziReplayKind::close);
        world.scheduler.advance(2);
        EXPECT_FALSE(world.state->previewFanParent);
        EXPECT_EQ(world.state->previewPhase, DuziArrivalPhase::shown);
        EXPECT_DOUBLE_EQ(world.fade(), 1);
    }
    {
        // Halo leaves by its phase and reopens.
        ReplayWorld world(DuziThemeKind::halo);
        world.request(DuziReplayKind::close);
        world.scheduler.advance(world.context().motion.closeDuration() / 2);
        EXPECT_EQ(world.state->previewPhase, DuziArrivalPhase::leaving);
        world.scheduler.advance(1);
        EXPECT_EQ(world.state->previewPhase, DuziArrivalPhase::shown);
    }
    {
        // Console runs its clock back, then reopens.
        ReplayWorld world(DuziThemeKind::console);
        ASSERT_TRUE(world.context().profile().reversesClock);
        world.request(DuziReplayKind::close);
        world.scheduler.runPending();
        const double span = world.context().motion.reverseSpan(3);
        world.scheduler.advance(span);
        EXPECT_NEAR(world.state->sigT.value(world.scheduler.now()), 0, 1e-6);
        world.scheduler.advance(0.3); // then it opens again
        EXPECT_DOUBLE_EQ(world.fade(), 1);
        EXPECT_EQ(world.state->previewPhase, DuziArrivalPhase::shown);
        EXPECT_TRUE(world.state->previewSigPlaying);
    }
    {
        // A design change while a replay plays shows the signature as finished.
        ReplayWorld world(DuziThemeKind::original);
        world.request(DuziReplayKind::open);
        DuziView view = *world.state->view();
        view.config.appearance = DuziAppearance::standard(DuziThemeKind::ceramic);
        world.show(view);
        EXPECT_DOUBLE_EQ(DuziViewStaging::currentSigT(world.context()), 1.7);
    }
}

TEST(DuziPreviewReplays, TheLiveRingIgnoresReplays)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    world.show(DuziView::live(group, configWith(group), std::nullopt));
    DuziView view = *world.state->view();
    view.replay = DuziReplay(DuziReplayKind::close);
    world.show(view);
    EXPECT_EQ(world.state->previewPlayToken, 0);
}
