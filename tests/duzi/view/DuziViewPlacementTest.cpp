/*
 * Checks where the seats of a ring sit, which outline they get, how large slot labels are, from
 * which pose seats arrive and how wide a preview's hit area is. The placement functions are called
 * directly and nothing is drawn: a helper shows a ring in a world and returns the context that all
 * but the label test pass in. Expected radii are worked out from the geometry in that same
 * context, so the tests hold relations between values and not one frame size. Worlds are not
 * shared between cases, because their state records whether a ring has already appeared.
 */
#include "ViewFixture.h"

#include "duzi/view/DuziViewPlacement.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace vorn;
using namespace vorn::test;

namespace {

// The world belongs to the caller, so a test can change its state afterwards and ask it for
// another context. The defaults give a live ring with motion and without liquid glass.
DuziViewContext contextFor(ViewWorld& world, DuziThemeKind design, std::vector<int> counts, bool preview = false,
                           bool motion = true, bool liquid = false)
{
    DuziGroup group = ring(std::move(counts));
    DuziConfiguration config = configWith(group, design, motion);
    // Liquid glass has to be set before the view is built, because the view is handed the finished
    // configuration.
    config.appearance.liquidGlass = liquid;
    world.show(preview ? DuziView::preview(group, config) : DuziView::live(group, config, std::nullopt));
    return world.context();
}

} // namespace

TEST(DuziViewPlacement, SeatBandsOfTheWorkedCases)
{
    {
        ViewWorld world;
        const DuziViewContext c = contextFor(world, DuziThemeKind::obsidian, {6, 6});
        const DuziGeometry& g = c.geometry;
        ASSERT_TRUE(g.staggersLayers);
        // The numbers after the context are layer, slot and seat count. Six seats stand 60 degrees
        // apart, so slot 0 of the staggered second layer is centred 30 degrees past −90.
        const DuziSeatBand band = DuziViewPlacement::seatBand(c, 1, 0, 6);
        EXPECT_DOUBLE_EQ((band.startAngle + band.endAngle) / 2 + 90, 180.0 / 6); // turned by half a step
        EXPECT_NEAR(band.innerRadius, g.centerRadius + 2 * g.centerGap + g.layerThickness / 2, 1e-9);
    }
    {
        ViewWorld world;
        const DuziViewContext c = contextFor(world, DuziThemeKind::dial, {8});
        const DuziGeometry& g = c.geometry;
        const DuziSeatBand band = DuziViewPlacement::seatBand(c, 0, 0, 8);
        // The dial's inner edge lies a fixed 3.5 scaled units outside the centre radius, while its
        // outer edge still depends on the gap and the layer thickness.
        EXPECT_DOUBLE_EQ(band.innerRadius, g.centerRadius + 3.5 * g.scale);
        EXPECT_DOUBLE_EQ(band.outerRadius, g.centerRadius + g.centerGap + g.layerThickness);
        // Eight seats take 45 degrees each and slot 0 is centred at −90, so its band starts at
        // −112.5.
        EXPECT_DOUBLE_EQ(band.startAngle, -90 - 22.5);
    }
    {
        // A layer without seats has an empty band instead of an unbounded one.
        ViewWorld world;
        const DuziViewContext c = contextFor(world, DuziThemeKind::original, {6});
        const DuziSeatBand band = DuziViewPlacement::seatBand(c, 0, 0, 0);
        // Two infinities of the same sign would pass the equality below, so finiteness is checked
        // as well. Dividing a full turn by a count of 0 would give such values.
        EXPECT_TRUE(std::isfinite(band.startAngle) && std::isfinite(band.endAngle));
        EXPECT_DOUBLE_EQ(band.startAngle, band.endAngle);
    }
}

TEST(DuziViewPlacement, OutlinesPerDesign)
{
    // In this table kind 0 is the sector and the one kind with a corner to compare. The two
    // console rows show that liquid glass takes the corner radius from 1.4 to 0.
    const struct {
        DuziThemeKind design;
        bool liquid;
        std::size_t kind; // index in DuziSlotShape::Kind
        double corner;    // sector corner radius at scale 1 (−1: not a sector)
        bool followsFirst;
    } cases[] = {
        {DuziThemeKind::console, false, 0, 1.4, false}, {DuziThemeKind::console, true, 0, 0, false},
        {DuziThemeKind::chrome, false, 0, 0, true},     {DuziThemeKind::dial, false, 0, 0, false},
        {DuziThemeKind::halo, false, 3, -1, false},     {DuziThemeKind::solaris, false, 2, -1, false},
        {DuziThemeKind::obsidian, false, 2, -1, false},
    };
    for (const auto& c : cases) {
        ViewWorld world;
        const DuziViewContext ctx = contextFor(world, c.design, {6, 6}, false, true, c.liquid);
        const DuziSlotShape first = DuziViewPlacement::seatOutline(ctx, 0, DuziViewPlacement::seatBand(ctx, 0, 0, 6));
        // Both calls pass the same index and differ only in the band, so whether an outline
        // follows the centre has to come from the band. Chrome shows it: true for the first layer,
        // false for the second.
        const DuziSlotShape second = DuziViewPlacement::seatOutline(ctx, 0, DuziViewPlacement::seatBand(ctx, 1, 0, 6));
        EXPECT_EQ(first.kind.index(), c.kind) << static_cast<int>(c.design);
        // std::get throws if the outline is not a sector, so the rows marked −1 must skip this
        // check.
        if (c.corner >= 0) EXPECT_DOUBLE_EQ(std::get<DuziSlotShape::Sector>(first.kind).cornerRadius, c.corner * ctx.scale());
        EXPECT_EQ(first.followsCentre, c.followsFirst) << static_cast<int>(c.design);
        EXPECT_FALSE(second.followsCentre);
        EXPECT_DOUBLE_EQ(first.hairline, c.design == DuziThemeKind::solaris ? 1.5 : -ctx.scale());
    }
}

TEST(DuziViewPlacement, LabelSizes)
{
    // The label scale is held between 0.6 and 2 on a base of 4.588: 0.3 counts as 0.6 and gives
    // 2.7528, 3 counts as 2 and gives 9.176. Halo, obsidian and solaris give 0 even with labels
    // switched on, and an unset switch counts as off.
    const struct {
        DuziThemeKind design;
        std::optional<bool> shows;
        double scale, expected;
    } cases[] = {{DuziThemeKind::original, true, 0.3, 2.7528}, {DuziThemeKind::original, true, 1, 4.588},
                 {DuziThemeKind::console, true, 3, 9.176},     {DuziThemeKind::halo, true, 1, 0},
                 {DuziThemeKind::obsidian, true, 1, 0},        {DuziThemeKind::solaris, true, 1, 0},
                 {DuziThemeKind::original, std::nullopt, 1, 0}, {DuziThemeKind::original, false, 1, 0}};
    for (const auto& c : cases) {
        DuziViewLook look;
        // This replaces the whole appearance, so the row's own values have to be set after it.
        look.appearance = DuziAppearance::standard(c.design);
        look.appearance.showsSlotLabels = c.shows;
        look.appearance.labelScale = c.scale;
        EXPECT_NEAR(DuziViewPlacement::slotLabelSize(look), c.expected, 1e-9);
    }
}

TEST(DuziViewPlacement, ArrivalPosesByDesignPhaseAndMotion)
{
    {
        // A dial seat starts slightly larger; after appearing it is at rest.
        ViewWorld world;
        DuziViewContext c = contextFor(world, DuziThemeKind::dial, {8});
        const DuziPose away = DuziViewPlacement::seatArrivalPose(c, 0, 0, 8, true);
        EXPECT_NEAR(away.scale, 1.1, 1e-9);
        EXPECT_DOUBLE_EQ(away.rotation, 0);
        world.state->hasAppeared = true;
        EXPECT_EQ(DuziViewPlacement::seatArrivalPose(world.context(), 0, 0, 8, true), DuziPose::shown());
    }
    for (DuziThemeKind design : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::ceramic, DuziThemeKind::console}) {
        // Signature designs move the whole ring instead.
        ViewWorld world;
        // The ring has not appeared yet, so the resting pose follows from the design and not from
        // the phase.
        EXPECT_EQ(DuziViewPlacement::seatArrivalPose(contextFor(world, design, {8}), 0, 3, 8, true), DuziPose::shown());
    }
    for (DuziThemeKind design : {DuziThemeKind::halo, DuziThemeKind::obsidian, DuziThemeKind::dial}) {
        // A live ring with motion off and a preview with motion on: either condition alone keeps
        // the seats at rest, even before the ring has appeared.
        ViewWorld still, rest;
        EXPECT_EQ(DuziViewPlacement::seatArrivalPose(contextFor(still, design, {8}, false, false), 0, 3, 8, true), DuziPose::shown());
        EXPECT_EQ(DuziViewPlacement::seatArrivalPose(contextFor(rest, design, {8}, true, true), 0, 3, 8, true), DuziPose::shown());
    }
}

TEST(DuziViewPlacement, SolarisPreviewHitShapeReachesPastTheLastLayer)
{
    ViewWorld world;
    const DuziViewContext c = contextFor(world, DuziThemeKind::solaris, {9}, true);
    const Box box = DuziViewPlacement::previewHitShape(c).controlBounds();
    const DuziGeometry& g = c.geometry;
    const double reach = g.centerRadius + g.centerGap + g.layerThickness + g.outerPadding + 44 * g.scale;
    // The hit area is as wide as twice the reach but never wider than the frame. The original
    // design below takes the full frame width instead.
    EXPECT_NEAR(box.width, std::min(2 * reach, g.frameSize()), 1e-9);
    ViewWorld other;
    const DuziViewContext plain = contextFor(other, DuziThemeKind::original, {9}, true);
    EXPECT_NEAR(DuziViewPlacement::previewHitShape(plain).controlBounds().width, plain.geometry.frameSize(), 1e-9);
}
