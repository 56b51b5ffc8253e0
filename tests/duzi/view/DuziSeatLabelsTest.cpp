/*
 * Checks where seat and fan labels are placed, how wide they may grow, how large their font is and
 * when there are none. Each test shows a ring in a ViewWorld, takes the context from it and passes
 * that to the static functions of DuziSeatLabels. The font size is worked out first, because the
 * placement functions take it as an argument.
 */
#include "FakeMeasurer.h"
#include "ViewFixture.h"

#include "duzi/view/DuziSeatLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vorn;
using namespace vorn::test;

namespace {

// The labels are switched on before the ring is shown, so the returned context already carries the
// setting.
DuziViewContext labelled(ViewWorld& world, DuziGroup& group, DuziThemeKind design = DuziThemeKind::original)
{
    DuziConfiguration config = configWith(group, design);
    config.appearance.showsSlotLabels = true;
    world.show(DuziView::live(group, config, std::nullopt));
    return world.context();
}

} // namespace

TEST(DuziSeatLabels, ShortTitlesStayCentredAndLongOnesMoveIntoTheRoom)
{
    FakeMeasurer measurer;
    ViewWorld world;
    DuziGroup group = ring({8});
    group.layers[0].slots[0].title = "Ab";
    group.layers[0].slots[1].title = "A title far too long for any seat";
    const auto c = labelled(world, group);
    const double f = DuziSeatLabels::fontSize(c);

    const auto small = DuziSeatLabels::seatLabel(c, 0, group.layers[0].slots[0], 0, 8, f, false);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->shift, 0);
    EXPECT_GE(small->maxWidth, 24 * c.scale());

    const auto long_ = DuziSeatLabels::seatLabel(c, 1, group.layers[0].slots[1], 0, 8, f, false);
    ASSERT_TRUE(long_);
    // The expected room is measured from the seat's own middle. The quarter turn is taken off
    // before cos and sin: 45 degrees becomes -45, giving a positive x and a negative y.
    const DuziPolar polar = c.geometry.seatPolar(0, 1, 8, false);
    const double phi = (polar.degrees - 90) * std::numbers::pi / 180;
    const Vec2 seat{polar.radius * std::cos(phi), polar.radius * std::sin(phi)};
    const double y0 = long_->centre.y;
    const auto [left, right] = DuziSeatLabels::room(c, 0, 8, seat, y0);
    // Half the difference puts the label in the middle of its room: with 30 free on the left and
    // 50 on the right it moves by 10, leaving 40 on either side.
    EXPECT_DOUBLE_EQ(long_->shift, (right - left) / 2.0);
    // The room gives up two scaled points, but the limit never drops below 24: at scale 1, a room
    // of 80 allows 78, while one of 20 still allows 24.
    EXPECT_LE(long_->maxWidth, std::max(left + right - 2 * c.scale(), 24 * c.scale()));
    EXPECT_LE(left, 160);

    const auto outside = DuziSeatLabels::seatLabel(c, 1, group.layers[0].slots[1], 0, 8, f, true);
    EXPECT_EQ(outside->maxWidth, 0) << "never cut outside the ring";
}

TEST(DuziSeatLabels, EmptySlotsAndUnlabelledDesignsHaveNone)
{
    FakeMeasurer measurer;
    ViewWorld world;
    DuziGroup group = ring({6});
    group.layers[0].slots[2] = DuziAction::empty();
    const auto c = labelled(world, group);
    EXPECT_FALSE(DuziSeatLabels::seatLabel(c, 2, group.layers[0].slots[2], 0, 6, 8, false));
    EXPECT_TRUE(DuziSeatLabels::shown(c));
    // These designs show no labels even with the setting on.
    for (const DuziThemeKind design : {DuziThemeKind::obsidian, DuziThemeKind::halo, DuziThemeKind::solaris}) {
        ViewWorld other;
        EXPECT_FALSE(DuziSeatLabels::shown(labelled(other, group, design))) << int(design);
    }
    ViewWorld unset;
    unset.show(DuziView::live(group, configWith(group), std::nullopt));
    EXPECT_FALSE(DuziSeatLabels::layer(unset.context()));
}

TEST(DuziSeatLabels, FontSizeFollowsTheLabelScale)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group);
    // The label scale is held between 0.6 and 2, so 0.3 gives 4.44 and 3 gives the same 14.8 as 2,
    // each then multiplied by the ring's scale.
    const struct {
        double labelScale, expected;
    } cases[] = {{1, 7.4}, {0.3, 0.6 * 7.4}, {1.5, 1.5 * 7.4}, {2, 14.8}, {3, 14.8}};
    for (const auto& c : cases) {
        config.appearance.labelScale = c.labelScale;
        world.show(DuziView::live(group, config, std::nullopt));
        const auto context = world.context();
        EXPECT_NEAR(DuziSeatLabels::fontSize(context), context.scale() * c.expected, 1e-12) << c.labelScale;
    }
}

TEST(DuziSeatLabels, FanItemsAreLabelledAndLitOnlyWhenHovered)
{
    FakeMeasurer measurer;
    ViewWorld world;
    DuziGroup group = ring({6});
    DuziGroup tools = ring({3}, "Tools");
    DuziConfiguration config = configWith(group);
    config.groups.push_back(tools);
    config.appearance.showsSlotLabels = true;
    DuziExpansion fan;
    fan.parent = {0, 2};
    fan.group = tools;
    fan.centreAngle = 120;
    fan.parentSlots = 6;
    DuziView view = DuziView::live(group, config, DuziSlotIndex{DuziSlotIndex::expansionLayer, 0});
    // Hovering a fan item is expressed through expansionLayer; only item 0 is hovered, so the last
    // item must stay unlit.
    view.expansion = fan;
    world.show(view);
    const auto c = world.context();
    const double f = DuziSeatLabels::fontSize(c);
    const double b = c.geometry.fanIconRadius(fan.origin());
    const auto items = fan.items();
    ASSERT_EQ(items.size(), 3u);
    const auto first = DuziSeatLabels::fanItemLabel(c, 0, items[0], 3, fan, f, b, false);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->lit);
    EXPECT_GE(first->maxWidth, 24 * c.scale());
    EXPECT_FALSE(DuziSeatLabels::fanItemLabel(c, 1, DuziAction::empty(), 3, fan, f, b, false)) << "an empty item has no label";
    const auto last = DuziSeatLabels::fanItemLabel(c, 2, items[2], 3, fan, f, b, true);
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->lit);
    EXPECT_EQ(last->maxWidth, 0);
    // Only the distance from the centre is checked: a font of 7.4 at scale 1 puts the label 6.66 +
    // 7 = 13.66 beyond the fan's outer radius.
    EXPECT_NEAR(std::hypot(last->centre.x, last->centre.y), c.geometry.fanOuterRadius(fan.origin()) + 0.9 * f + 7 * c.scale(), 1e-9);
}
