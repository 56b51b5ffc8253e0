/*
 * Checks that the view state outlives the view values shown through it, and how it starts out for
 * a preview and for a live ring. Values are written into the state directly, then a changed
 * configuration is shown over them.
 */
#include "ViewFixture.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

TEST(DuziViewState, EveryStateSurvivesANewViewValueWithANewConfiguration)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    world.show(DuziView::preview(group, configWith(group)));
    DuziViewState& s = *world.state;
    s.previewFanParent = DuziSlotIndex{0, 2};
    s.dragging = DuziSlotIndex{0, 1};
    s.dragPoint = Vec2{10, 20};
    s.previewHover = DuziSlotIndex{0, 3};
    s.hasAppeared = true;
    s.previewFade.set(0.5, 0, Transaction::immediate());
    // This keeps the pointer itself, so the later comparison demands the same hover object and not
    // just an equal one.
    const auto fanHover = s.fanHover;
    DuziConfiguration changed = configWith(group, DuziThemeKind::ceramic);
    changed.scale = 1.4;
    world.show(DuziView::preview(group, changed));
    EXPECT_EQ(s.previewFanParent, (DuziSlotIndex{0, 2}));
    EXPECT_EQ(s.dragging, (DuziSlotIndex{0, 1}));
    EXPECT_EQ(s.dragPoint, (Vec2{10, 20}));
    EXPECT_EQ(s.previewHover, (DuziSlotIndex{0, 3}));
    EXPECT_TRUE(s.hasAppeared);
    EXPECT_DOUBLE_EQ(s.previewFade.value(0), 0.5);
    EXPECT_EQ(s.fanHover, fanHover);
    // The new scale proves that the second view did arrive, so the values above did not survive
    // merely because the show was ignored.
    EXPECT_EQ(s.view()->config.scale, 1.4);
}

TEST(DuziViewState, AFreshPreviewIsAtRestAndAFreshLiveRingIsHidden)
{
    ViewWorld preview, live;
    DuziGroup group = ring({6});
    preview.show(DuziView::preview(group, configWith(group)));
    live.show(DuziView::live(group, configWith(group), std::nullopt));
    EXPECT_EQ(preview.state->previewPhase, DuziArrivalPhase::shown);
    EXPECT_FALSE(live.state->hasAppeared);
    EXPECT_FALSE(live.state->previewFanParent);
    EXPECT_FALSE(live.state->fanHover->item);
}
