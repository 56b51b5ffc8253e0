#include "duzi/designs/pieces/DuziGlassChrome.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The solid fills of a layer tree, bottom first.
void solidFills(const Layer& layer, std::vector<Rgba>& out)
{
    if (const GroupLayer* group = layer.group()) {
        for (const Layer& child : group->children) solidFills(child, out);
    } else if (const auto* shape = std::get_if<ShapeLayer>(&layer.node)) {
        if (shape->fill)
            if (const auto* colour = std::get_if<Rgba>(&*shape->fill)) out.push_back(*colour);
    }
}

std::vector<Rgba> fills(const Layer& layer)
{
    std::vector<Rgba> out;
    solidFills(layer, out);
    return out;
}

DuziGlassChrome chrome(bool windowSafe, bool clear)
{
    DuziGlassChrome c;
    c.shape = Path::circle({50, 50}, 40);
    c.lightBacking = 0.4;
    c.windowSafe = windowSafe;
    c.clear = clear;
    return c;
}

DuziDesignEnvironment scheme(DuziColourScheme s)
{
    DuziDesignEnvironment e;
    e.colourScheme = s;
    return e;
}

TEST(DuziGlassChrome, TintFollowsFillAndPressBeatsHover)
{
    struct Case {
        DuziGlassChrome::FillKind fill;
        bool hovering, pressed;
        double alpha;
    };
    const Case cases[] = {
        {DuziGlassChrome::FillKind::tinted, false, false, 0.18}, {DuziGlassChrome::FillKind::tinted, true, false, 0.24},
        {DuziGlassChrome::FillKind::tinted, false, true, 0.3},   {DuziGlassChrome::FillKind::tinted, true, true, 0.3},
        {DuziGlassChrome::FillKind::veil, false, false, 0},      {DuziGlassChrome::FillKind::veil, true, false, 0.06},
        {DuziGlassChrome::FillKind::veil, false, true, 0.12},    {DuziGlassChrome::FillKind::veil, true, true, 0.12},
    };
    for (const Case& c : cases) {
        DuziGlassChrome g = chrome(false, false);
        g.fill = c.fill;
        g.tint = {0.2, 0.4, 0.8, 1};
        g.isHovering = c.hovering;
        g.isPressed = c.pressed;
        const Rgba tint = duziGlassChromeTint(g);
        EXPECT_DOUBLE_EQ(tint.alpha, c.alpha) << int(c.fill) << c.hovering << c.pressed;
        if (c.fill == DuziGlassChrome::FillKind::tinted) EXPECT_DOUBLE_EQ(tint.blue, 0.8);
        else EXPECT_DOUBLE_EQ(tint.red, 1);
    }
}

TEST(DuziGlassChrome, StacksDrawTheirWhitesAndMaterialWithoutABackdrop)
{
    // Without a picture behind the ring a material is its tint alone; the resting veil draws nothing.
    const Rgba ultraThinLight{1, 1, 1, 0.30}, ultraThinDark{0.11, 0.11, 0.11, 0.45};
    struct Case {
        bool windowSafe, clear, softens;
        DuziColourScheme scheme;
        DuziGlassChromeStack stack;
        std::vector<Rgba> fills;
    };
    const Case cases[] = {
        // Native glass: regular style is the ultra-thin material; white backing only in light mode.
        {false, false, false, DuziColourScheme::light, DuziGlassChromeStack::native, {ultraThinLight, {1, 1, 1, 0.4}}},
        {false, false, false, DuziColourScheme::dark, DuziGlassChromeStack::native, {ultraThinDark}},
        // Clear style: the clear picture, no tint; nothing here without a picture but the backing.
        {false, true, false, DuziColourScheme::light, DuziGlassChromeStack::native, {{1, 1, 1, 0.4}}},
        // Window-safe clear: white 0.04, and the softening material only when asked for.
        {true, true, false, DuziColourScheme::light, DuziGlassChromeStack::windowSafeClear, {{1, 1, 1, 0.04}}},
        {true, true, true, DuziColourScheme::light, DuziGlassChromeStack::windowSafeClear, {{1, 1, 1, 0.04}, ultraThinLight}},
        // Window-safe regular ignores lightBacking: white 0.45 in light mode, none in dark.
        {true, false, true, DuziColourScheme::light, DuziGlassChromeStack::windowSafeRegular, {ultraThinLight, {1, 1, 1, 0.45}}},
        {true, false, false, DuziColourScheme::dark, DuziGlassChromeStack::windowSafeRegular, {ultraThinDark}},
    };
    for (const Case& c : cases) {
        DuziGlassChrome g = chrome(c.windowSafe, c.clear);
        g.softensBackdrop = c.softens;
        EXPECT_EQ(duziGlassChromeStack(g), c.stack);
        EXPECT_EQ(fills(duziGlassChromeBackground(g, scheme(c.scheme))), c.fills)
            << c.windowSafe << c.clear << c.softens << int(c.scheme);
    }
    // The softening material sits at 0.3 of its own opacity.
    DuziGlassChrome soft = chrome(true, true);
    soft.softensBackdrop = true;
    const Layer background = duziGlassChromeBackground(soft, scheme(DuziColourScheme::light));
    EXPECT_DOUBLE_EQ(background.group()->children.at(1).group()->opacity, 0.3);
}

TEST(DuziGlassChrome, ContentIsClippedAndHitsStayInsideTheOutline)
{
    DuziGlassChrome g = chrome(true, false);
    g.fill = DuziGlassChrome::FillKind::tinted;
    g.tint = {1, 0, 0, 1};
    const Layer content = ShapeLayer{Path::rect({-100, -100, 300, 300}), Fill(Rgba{0, 1, 0, 1}), std::nullopt};
    const DuziDesignDrawing out = duziGlassChromeApply(g, {content, true, 0.5}, scheme(DuziColourScheme::dark));
    ASSERT_NE(out.layer.group(), nullptr);
    EXPECT_EQ(out.layer.group()->clip, g.shape);
    EXPECT_EQ(out.layer.group()->children.back(), content); // the content over its glass
    EXPECT_TRUE(out.animating);
    EXPECT_EQ(fills(out.layer).at(fills(out.layer).size() - 2), (Rgba{1, 0, 0, 0.18})); // the tint is the top background layer

    EXPECT_EQ(hitShape(g), g.shape);
    EXPECT_TRUE(duziGlassChromeHits(g, {50, 50}));
    EXPECT_FALSE(duziGlassChromeHits(g, {5, 5})); // inside the frame, outside the circle: passes through
}

} // namespace
