#include "FakeMeasurer.h"
#include "ViewFixture.h"

#include "duzi/view/DuziCaptionText.h"
#include "duzi/view/DuziNameCaption.h"
#include "duzi/view/DuziPreviewEditing.h"
#include "duzi/view/DuziViewBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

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

namespace {

struct ShownText {
    std::string text;
    double opacity;
};

// The caption's texts with the opacity each is drawn at.
void collectTexts(const Layer& layer, double opacity, std::vector<ShownText>& out)
{
    if (const auto* text = std::get_if<TextLayer>(&layer.node)) {
        out.push_back({text->text, opacity});
    } else if (const auto* group = layer.group()) {
        for (const Layer& child : group->children) collectTexts(child, opacity * group->opacity, out);
    }
}

std::vector<ShownText> textsOf(const DuziNameCaption::Built& built)
{
    std::vector<ShownText> out;
    collectTexts(built.layer, 1, out);
    return out;
}

// A ring of eight with a group seat at the bottom (slot 4, 180°) whose fan covers the caption's place.
struct BottomFanWorld : ViewWorld {
    DuziGroup inner = ring({3}, "Inner");
    DuziGroup outer = ring({8});
    DuziConfiguration config;

    explicit BottomFanWorld(bool motion)
    {
        outer.layers[0].slots[4].kind = DuziActionKind::group;
        outer.layers[0].slots[4].groupID = inner.id;
        config = configWith(outer, DuziThemeKind::original, motion);
        config.groups.push_back(inner);
        show(DuziView::live(outer, config, std::nullopt));
    }
    void openBottomFan()
    {
        DuziView view = *state->view();
        view.expansion = DuziExpansion{{0, 4}, inner, 180.0, 8};
        show(std::move(view));
    }
};

} // namespace

TEST(DuziNameCaption, ANewTextFadesInOverTheOldOneAndThePlateFollowsUnlessMotionIsOff)
{
    FakeMeasurer measurer;
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion ? "motion on" : "motion off");
        ViewWorld world;
        DuziGroup group = ring({4}, "Main");
        DuziView view = DuziView::live(group, configWith(group, DuziThemeKind::original, motion), std::nullopt);
        world.show(view);
        const auto first = DuziNameCaption::overlay(world.context());
        ASSERT_TRUE(first);
        ASSERT_EQ(textsOf(*first).size(), 1u) << "the first frame shows its text at once";

        view.hoveredRaw = DuziSlotIndex{0, 2};
        world.show(view);
        // The frame the hover changes, the new text has not begun to show: only the old one is there.
        const auto atChange = DuziNameCaption::overlay(world.context());
        const auto shownAtChange = textsOf(*atChange);
        ASSERT_EQ(shownAtChange.size(), 1u);
        EXPECT_EQ(shownAtChange[0].text, motion ? "Main" : "App 2");
        EXPECT_EQ(shownAtChange[0].opacity, 1);
        world.scheduler.advance(0.001);
        const auto changed = DuziNameCaption::overlay(world.context());
        const auto texts = textsOf(*changed);
        if (motion) {
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_EQ(texts[0].text, "Main");
            EXPECT_EQ(texts[1].text, "App 2");
            EXPECT_GT(texts[0].opacity, 0.8);
            EXPECT_LT(texts[1].opacity, 0.2);
            EXPECT_LT(std::abs(changed->frame.width - first->frame.width), 2.0) << "the plate starts from the old width";
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, "App 2");
            EXPECT_EQ(texts[0].opacity, 1);
        }

        world.scheduler.advance(3);
        const auto settled = DuziNameCaption::overlay(world.context());
        ASSERT_EQ(textsOf(*settled).size(), 1u);
        EXPECT_EQ(textsOf(*settled)[0].text, "App 2");
        EXPECT_EQ(textsOf(*settled)[0].opacity, 1);
        const double s = world.context().scale();
        TextLayer words = DuziCaptionText::font(12 * s);
        words.text = "App 2";
        EXPECT_DOUBLE_EQ(settled->frame.width, measurer.measure(words).width + 24 * s) << "the plate has the new width";
    }
}

TEST(DuziNameCaption, AFanOpeningAtTheBottomPushesTheCaptionOutWithTheFansOpening)
{
    FakeMeasurer measurer;
    for (const bool motion : {true, false}) {
        SCOPED_TRACE(motion ? "motion on" : "motion off");
        BottomFanWorld world(motion);
        const double rest = DuziNameCaption::overlay(world.context())->frame.centre().y;
        world.openBottomFan();
        const auto c = world.context();
        ASSERT_DOUBLE_EQ(DuziNameCaption::captionFanPush(c), 1);
        const double pushed = c.centre().y + DuziNameCaption::captionRadius(c);
        ASSERT_GT(pushed, rest + 10);

        const double atOnce = DuziNameCaption::overlay(world.context())->frame.centre().y;
        if (motion)
            EXPECT_NEAR(atOnce, rest, 1e-6) << "the push starts where the caption rested";
        else
            EXPECT_NEAR(atOnce, pushed, 1e-6);
        world.scheduler.advance(3);
        EXPECT_NEAR(DuziNameCaption::overlay(world.context())->frame.centre().y, pushed, 1e-6);
    }
}

// While the plate eases to a new text's width it moves in half points, each edge within a quarter point
// of the ease, and every width is kept under its own key (a shared key would draw the plate afresh on
// every frame); at rest the width is exact.
TEST(DuziNameCaption, AnEasingPlateMovesInHalfPointsEachWidthKeptApart)
{
    ViewWorld world;
    DuziGroup group = ring({4}, "Main");
    DuziView view = DuziView::live(group, configWith(group, DuziThemeKind::original, true), std::nullopt);
    world.show(view);
    ASSERT_TRUE(DuziNameCaption::overlay(world.context()));
    view.hoveredRaw = DuziSlotIndex{0, 2};
    world.show(view);
    std::map<double, std::string> keyOfWidth;
    std::set<std::string> keys;
    int moving = 0;
    for (int frame = 1; frame <= 90; ++frame) {
        world.scheduler.advance(1.0 / 60);
        const auto c = world.context();
        const auto built = DuziNameCaption::overlay(c);
        ASSERT_TRUE(built);
        const Animated<double>& ease = world.state->levels.at(c.look.lookKey() + "|caption.width");
        const double exact = ease.value(c.t);
        const double width = built->frame.width;
        if (!ease.isAnimating(c.t)) {
            EXPECT_DOUBLE_EQ(width, exact) << "frame " << frame;
            continue;
        }
        ++moving;
        EXPECT_LE(std::abs(width - exact), 0.25 + 1e-9) << "frame " << frame;
        EXPECT_DOUBLE_EQ(std::round(width * 2) / 2, width) << "frame " << frame;
        const GroupLayer* plate = built->layer.group()->children.front().group();
        ASSERT_TRUE(plate);
        if (plate->key.empty()) continue; // the texts no longer cross-fade: the caption is kept whole
        const auto [kept, fresh] = keyOfWidth.try_emplace(width, plate->key);
        EXPECT_EQ(kept->second, plate->key) << "one width, one key";
        if (fresh) EXPECT_TRUE(keys.insert(plate->key).second) << "width " << width << " shares its key";
    }
    EXPECT_GT(moving, 5);
    EXPECT_GT(keyOfWidth.size(), 3u);
}

// The preview's own caption tells what a click on it does; a caption naming a slot, a caption being
// renamed already and the space beside it say nothing.
TEST(DuziNameCaption, TheRenamableCaptionSaysAClickRenamesTheRing)
{
    FakeMeasurer measurer;
    ViewWorld world;
    DuziGroup group = ring({4}, "Work");
    DuziConfiguration config = configWith(group);
    DuziView preview = DuziView::preview(group, config);
    preview.onRename = [](std::string) {};
    world.show(preview);
    const auto caption = DuziViewBody::build(*world.state, 0).caption;
    ASSERT_TRUE(caption);
    ASSERT_TRUE(caption->editable);
    const Vec2 on = caption->frame.centre();
    EXPECT_EQ(DuziPreviewEditing::helpAt(*world.state, on), "Click to rename this ring");
    EXPECT_EQ(DuziPreviewEditing::helpAt(*world.state, {on.x, caption->frame.y - 30}), "") << "above the caption";

    world.state->renaming = true;
    EXPECT_EQ(DuziPreviewEditing::helpAt(*world.state, on), "") << "while the field stands over it";
    world.state->renaming = false;

    preview.selected = DuziSlotIndex{0, 1};
    world.show(preview);
    DuziViewBody::build(*world.state, 0);
    EXPECT_EQ(DuziPreviewEditing::helpAt(*world.state, on), "") << "the caption names a slot";

    config.showsLabels = false;
    preview.config = config;
    preview.selected.reset();
    world.show(preview);
    DuziViewBody::build(*world.state, 0);
    EXPECT_EQ(DuziPreviewEditing::helpAt(*world.state, on), "") << "no caption at all";
}
