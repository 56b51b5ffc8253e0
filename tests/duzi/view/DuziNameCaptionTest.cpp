#include "FakeMeasurer.h"
#include "ViewFixture.h"

#include "duzi/view/DuziNameCaption.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

TEST(DuziNameCaption, FanPushByTheFansDistanceFromTheBottom)
{
    const struct {
        double centre, half, expected;
    } cases[] = {
        {190, 14, 1},  {180, 14, 1}, {-170, 14, 1}, {90, 35, 0}, {90, 14, 0},
        {214, 14, 0.5}, // 20° beyond the fan: half way, smoothstep 0.5
    };
    for (const auto& c : cases) EXPECT_NEAR(DuziNameCaption::fanPushFor(c.centre, c.half), c.expected, 1e-9) << c.centre;
}

TEST(DuziNameCaption, TextsAreCutToTheirLimit)
{
    const std::string forty(40, 'a');
    EXPECT_EQ(DuziNameCaption::limited(forty, 40), forty);
    EXPECT_EQ(DuziNameCaption::limited(std::string(38, 'a') + " bb", 40), std::string(38, 'a') + "\u2026");
    EXPECT_EQ(DuziNameCaption::limited(std::string(30, 'n'), 24), std::string(23, 'n') + "\u2026");
    EXPECT_EQ(DuziNameCaption::limited("Twenty two letters xy  trailing", 24), "Twenty two letters xy\u2026");
}

TEST(DuziNameCaption, NamesTheHoveredSlotElseTheRingAfterItsTrail)
{
    FakeMeasurer measurer;
    ViewWorld world;
    DuziGroup tools = ring({4}, "Tools");
    DuziConfiguration config = configWith(tools);
    DuziView view = DuziView::live(tools, config, std::nullopt);
    view.trail = {"Main"};
    world.show(view);
    EXPECT_EQ(DuziNameCaption::fullText(world.context()), "Main \u203A Tools");

    view.hoveredRaw = DuziSlotIndex{0, 2};
    world.show(view);
    EXPECT_EQ(DuziNameCaption::fullText(world.context()), "App 2");

    view.hoveredRaw = DuziSlotIndex{DuziSlotIndex::expansionLayer, 0};
    world.show(view);
    EXPECT_EQ(DuziNameCaption::fullText(world.context()), "Main \u203A Tools") << "no fan open: the ring's name";

    config.showsLabels = false;
    world.show(DuziView::live(tools, config, std::nullopt));
    EXPECT_FALSE(DuziNameCaption::overlay(world.context()));
}

TEST(DuziNameCaption, OnlyThePreviewsOwnNameIsRenamedInPlace)
{
    FakeMeasurer measurer;
    ViewWorld world;
    DuziGroup group = ring({4}, std::string(30, 'n'));
    DuziConfiguration config = configWith(group);
    DuziView preview = DuziView::preview(group, config);
    preview.onRename = [](std::string) {};
    world.show(preview);
    auto built = DuziNameCaption::overlay(world.context());
    ASSERT_TRUE(built);
    EXPECT_TRUE(built->editable);
    EXPECT_EQ(built->text, std::string(23, 'n') + "\u2026");

    preview.selected = DuziSlotIndex{0, 1};
    world.show(preview);
    EXPECT_FALSE(DuziNameCaption::overlay(world.context())->editable);

    world.show(DuziView::live(group, config, std::nullopt));
    EXPECT_FALSE(DuziNameCaption::overlay(world.context())->editable) << "never on the live ring";
}

TEST(DuziNameCaption, CaptionRadiusInThePreviewAndOnTheDial)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group);
    DuziView preview = DuziView::preview(group, config);
    preview.previewRoomBelow = 100;
    world.show(preview);
    const auto c = world.context();
    EXPECT_LE(DuziNameCaption::captionRadius(c), 100 - 13 * c.scale());

    ViewWorld dial;
    DuziConfiguration dialConfig = configWith(group, DuziThemeKind::dial);
    dial.show(DuziView::live(group, dialConfig, std::nullopt));
    const auto d = dial.context();
    EXPECT_GE(DuziNameCaption::captionRadius(d), d.geometry.outerRadius(0) + 34 * d.scale());
}
