#include "ViewFixture.h"

#include "duzi/view/DuziGlyphLayers.h"
#include "duzi/view/DuziSeatPlacement.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;
using namespace vorn::test;

namespace {

struct Ring {
    ViewWorld world;
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group);

    DuziViewContext live(DuziHoverLook look, std::optional<DuziSlotIndex> hovered, bool centre = false,
                         DuziThemeKind design = DuziThemeKind::original)
    {
        config.appearance = DuziAppearance::standard(design);
        config.appearance.hoverLook = look;
        DuziView view = DuziView::live(group, config, hovered);
        view.isCentreHovered = centre;
        world.show(view);
        return world.context();
    }
};

} // namespace

TEST(DuziGlyphLayers, EmphasisOfTheHoverLooks)
{
    using E = DuziGlyphLayers::Emphasis;
    const struct {
        const char* what;
        DuziHoverLook look;
        std::optional<DuziSlotIndex> hovered;
        bool centre;
        DuziSlotIndex seat;
        E expected;
    } cases[] = {
        {"focus, nothing hovered", DuziHoverLook::focus, std::nullopt, false, {0, 2}, {1, 1, 0}},
        {"focus, this seat hovered", DuziHoverLook::focus, DuziSlotIndex{0, 2}, false, {0, 2}, {1, 1, 0}},
        {"focus, another seat hovered", DuziHoverLook::focus, DuziSlotIndex{0, 1}, false, {0, 2}, {0.55, 0.96, 0.06}},
        {"focus, the hub hovered", DuziHoverLook::focus, std::nullopt, true, {0, 2}, {0.55, 0.96, 0.06}},
        {"glow on original, another seat", DuziHoverLook::glow, DuziSlotIndex{0, 1}, false, {0, 2}, {0.36, 1, 0}},
        {"glow on original, this seat", DuziHoverLook::glow, DuziSlotIndex{0, 2}, false, {0, 2}, {1, 1, 0}},
        {"gem", DuziHoverLook::gem, DuziSlotIndex{0, 1}, false, {0, 2}, {1, 1, 0}},
        {"magnet", DuziHoverLook::magnet, DuziSlotIndex{0, 1}, false, {0, 2}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        Ring r;
        const auto context = r.live(c.look, c.hovered, c.centre);
        EXPECT_EQ(DuziGlyphLayers::glyphEmphasis(context, c.seat), c.expected) << c.what;
    }
    Ring other;
    EXPECT_EQ(DuziGlyphLayers::glyphEmphasis(other.live(DuziHoverLook::glow, DuziSlotIndex{0, 1}, false, DuziThemeKind::chrome), {0, 2}),
              (E{1, 1, 0}))
        << "the glow dims only on the original design";
}

TEST(DuziGlyphLayers, MagnetPushesNeighboursTowardTheHoveredSeatAcrossTheSeam)
{
    Ring r;
    const auto c = r.live(DuziHoverLook::magnet, DuziSlotIndex{0, 0}, false);
    const double s = c.scale();
    const auto length = [](Vec2 v) { return std::hypot(v.x, v.y); };
    EXPECT_NEAR(length(DuziGlyphLayers::magnetNudge(c, 0, 1)), 6 * s, 1e-9);
    EXPECT_NEAR(length(DuziGlyphLayers::magnetNudge(c, 0, 5)), 6 * s, 1e-9) << "the last seat neighbours the first";
    EXPECT_NEAR(length(DuziGlyphLayers::magnetNudge(c, 0, 4)), 2.5 * s, 1e-9);
    EXPECT_NEAR(length(DuziGlyphLayers::magnetNudge(c, 0, 3)), 0, 1e-9);
    EXPECT_NEAR(length(DuziGlyphLayers::magnetNudge(c, 0, 0)), 0, 1e-9);
    // The push points from the seat to the hovered one.
    const auto from = *DuziSeatPlacement::seatPoint(c, 0, 1);
    const auto to = *DuziSeatPlacement::seatPoint(c, 0, 0);
    const Vec2 nudge = DuziGlyphLayers::magnetNudge(c, 0, 1);
    EXPECT_GT(nudge.x * (to.x - from.x) + nudge.y * (to.y - from.y), 0);

    Ring two;
    two.group = ring({2});
    two.config = configWith(two.group);
    const auto c2 = two.live(DuziHoverLook::magnet, DuziSlotIndex{0, 0}, false);
    EXPECT_NEAR(length(DuziGlyphLayers::magnetNudge(c2, 0, 1)), 0, 1e-9) << "a layer of two does not move";

    const auto hub = r.live(DuziHoverLook::magnet, std::nullopt, true);
    EXPECT_NEAR(length(DuziGlyphLayers::magnetNudge(hub, 0, 3)), 4 * s, 1e-9) << "toward the centre while the hub is hovered";
}

TEST(DuziGlyphLayers, DraggedSeatAndItsTargetHideTheirGlyphs)
{
    Ring r;
    r.live(DuziHoverLook::glow, std::nullopt);
    r.world.state->dragging = DuziSlotIndex{0, 1};
    r.world.state->dragTarget = DuziSlotIndex{0, 4};
    const auto c = r.world.context();
    EXPECT_EQ(DuziGlyphLayers::dragGlyphOpacity(c, {0, 1}), 0);
    EXPECT_EQ(DuziGlyphLayers::dragGlyphOpacity(c, {0, 4}), 0);
    EXPECT_EQ(DuziGlyphLayers::dragGlyphOpacity(c, {0, 2}), 1);
    r.world.state->dragging.reset();
    EXPECT_EQ(DuziGlyphLayers::dragGlyphOpacity(r.world.context(), {0, 1}), 1);
}

TEST(DuziGlyphLayers, GlyphInputsFollowDesignAndGlass)
{
    const struct {
        DuziThemeKind design;
        double factor;
    } cases[] = {{DuziThemeKind::obsidian, 0.8}, {DuziThemeKind::ceramic, 0.92}, {DuziThemeKind::halo, 0.66},
                 {DuziThemeKind::console, 0.85}, {DuziThemeKind::original, 1}, {DuziThemeKind::solaris, 0.9}};
    for (const auto& c : cases) {
        Ring r;
        const auto context = r.live(DuziHoverLook::glow, DuziSlotIndex{0, 0}, false, c.design);
        const DuziSlotGlyph glyph = DuziGlyphLayers::glyphFor(context, {0, 0}, r.group.layers[0].slots[0]);
        EXPECT_NEAR(glyph.scale, context.scale() * c.factor, 1e-12) << int(c.design);
        if (c.design != DuziThemeKind::solaris) EXPECT_TRUE(glyph.isHovered) << int(c.design);
        EXPECT_EQ(glyph.pressed, c.design == DuziThemeKind::original);
    }
}

TEST(DuziGlyphLayers, EveryConfiguredSeatGetsAGlyph)
{
    Ring r;
    const auto c = r.live(DuziHoverLook::glow, std::nullopt);
    r.world.state->hasAppeared = true;
    const Layer glyphs = DuziGlyphLayers::glyphLayer(r.world.context(), DuziIconCaches::shared());
    ASSERT_TRUE(glyphs.group());
    EXPECT_EQ(glyphs.group()->children.size(), 6u);
    EXPECT_FALSE(DuziGlyphLayers::glyphHoverKey(c).empty());
}

TEST(DuziGlyphLayers, AGlyphDrawsAsWithTheWholeConfiguration)
{
    // A seat's glyph holds only the settings it draws with; for each icon colouring, with and without
    // apps' own icons, at rest and hovered, it draws what a glyph holding the whole configuration draws.
    const struct {
        const char* what;
        DuziIconColour colour;
        bool appIcons;
    } cases[] = {
        {"colour on hover", DuziIconColour::onHover, true},
        {"own colours", DuziIconColour::original, true},
        {"monochrome", DuziIconColour::monochrome, true},
        {"marks instead of apps' icons", DuziIconColour::original, false},
    };
    for (const auto& c : cases) {
        Ring r;
        r.config.iconColour = c.colour;
        r.config.usesAppIcons = c.appIcons;
        for (const std::optional<DuziSlotIndex> hovered : {std::optional<DuziSlotIndex>(), std::optional(DuziSlotIndex{0, 1})}) {
            const auto context = r.live(DuziHoverLook::glow, hovered);
            const DuziSlotGlyph glyph = DuziGlyphLayers::glyphFor(context, {0, 1}, r.group.layers[0].slots[1]);
            DuziSlotGlyph whole = glyph;
            whole.config = context.view.config;
            whole.config.appearance = context.look.appearance;
            EXPECT_EQ(glyph.content(DuziIconCaches::shared(), context.pieces()), whole.content(DuziIconCaches::shared(), context.pieces()))
                << c.what << (hovered ? ", hovered" : "");
            EXPECT_EQ(glyph.config.appearance, context.look.appearance) << c.what;
        }
    }
}
