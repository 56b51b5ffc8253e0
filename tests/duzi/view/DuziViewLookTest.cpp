#include "ViewFixture.h"
#include "duzi/view/DuziGlowPalette.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

DuziViewLook lookOf(ViewWorld& world, const DuziAppearance& appearance, bool preview = false,
                    DuziColourScheme scheme = DuziColourScheme::dark)
{
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group);
    config.appearance = appearance;
    world.state->setColourScheme(scheme);
    world.show(preview ? DuziView::preview(group, config) : DuziView::live(group, config, std::nullopt));
    return DuziViewLook::of(*world.state->view(), *world.state, scheme, world.pieces);
}

} // namespace

TEST(DuziViewLook, GlassOpacityOfTheWorkedCases)
{
    const struct {
        bool frost, liquid;
        double frostTransparency, liquidTransparency, strength, expected;
    } cases[] = {
        {false, true, 1, 0.25, 1, 0.324}, // 0.25 becomes 0.325 in effect: 2 × 0.675 × 0.4 × 0.6
        {true, false, 0, 0.85, 2, 1},     // min(2 × 2 × 0.35, 1)
        {true, false, 1.5, 0.85, 1, 0},   // transparency above 1
        {false, false, 0, 0, 0.3, 1},     // no glass
    };
    for (const auto& c : cases) {
        ViewWorld world;
        DuziAppearance a = DuziAppearance::standard();
        a.liquidGlass = c.frost;
        a.trueLiquidGlass = c.liquid;
        a.frostTransparency = c.frostTransparency;
        a.liquidTransparency = c.liquidTransparency;
        EXPECT_NEAR(lookOf(world, a).glassOpacity(c.strength), c.expected, 1e-12);
    }
}

TEST(DuziViewLook, HoverGlossLevelsFollowThePaint)
{
    const struct {
        double gloss;
        DuziPalette palette;
        double level, strength;
    } cases[] = {{0.6, DuziPalette::dark, 1, 1}, {0.6, DuziPalette::light, 0.51 / 0.72, 1}, {-0.1, DuziPalette::dark, 0, -0.12},
                 {1.0, DuziPalette::dark, 1, 1.2}};
    for (const auto& c : cases) {
        ViewWorld world;
        DuziAppearance a = DuziAppearance::standard();
        a.hoverGloss = c.gloss;
        a.palette = c.palette;
        const auto [level, strength] = lookOf(world, a).hoverGlossLevels();
        EXPECT_NEAR(level, c.level, 1e-12) << c.gloss;
        EXPECT_NEAR(strength, c.strength, 1e-12) << c.gloss;
    }
}

TEST(DuziViewLook, LightObsidianGlassIsPaintedWithTheHaloDarkPaintAndItsOwnAccent)
{
    ViewWorld world;
    DuziAppearance a = DuziAppearance::standard(DuziThemeKind::obsidian);
    a.palette = DuziPalette::light;
    a.liquidGlass = a.trueLiquidGlass = false;
    const DuziViewLook look = lookOf(world, a);
    EXPECT_TRUE(look.lightObsidianOrHaloGlass());
    EXPECT_FALSE(look.lightPlainGlass());
    EXPECT_TRUE(look.paint.isDark);
    DuziPaint expected = world.pieces.paint(DuziThemeKind::halo, DuziPaintVariant::dark);
    expected.accent = world.pieces.paint(DuziThemeKind::obsidian, DuziPaintVariant::light).accent;
    EXPECT_EQ(look.paint, expected);
}

TEST(DuziViewLook, TheAppearanceInEffectKeepsTheGlobalCentreSizeAndScalesLiquidGlass)
{
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group);
    config.appearance.centreSize = 0.9;
    DuziAppearance own = DuziAppearance::standard(DuziThemeKind::solaris);
    own.centreSize = 1.2;
    own.trueLiquidGlass = true;
    own.liquidTransparency = 0.5;
    own.glass = 1.0;
    own.palette = DuziPalette::metalV2;
    group.appearanceOverride = own;
    const DuziAppearance a = appearanceInEffect(group, config);
    EXPECT_DOUBLE_EQ(a.centreSize, 0.9);
    EXPECT_DOUBLE_EQ(a.liquidTransparency, 0.55);
    EXPECT_DOUBLE_EQ(a.glass, 0.9);
    EXPECT_EQ(a.palette, DuziPalette::automatic); // metal never reaches Solaris
}

TEST(DuziViewLook, PointerLightColourRules)
{
    const struct {
        DuziThemeKind design;
        DuziGlowColour choice;
        DuziPalette palette;
        Rgba expected;
    } cases[] = {
        {DuziThemeKind::obsidian, DuziGlowColour::blue, DuziPalette::light, {0.6, 0.66, 1, 1}},
        {DuziThemeKind::obsidian, DuziGlowColour::blue, DuziPalette::dark, {0.6, 0.66, 1, 1}},
        {DuziThemeKind::original, DuziGlowColour::blue, DuziPalette::light, {0, 71.0 / 255.0, 1, 1}},
        {DuziThemeKind::original, DuziGlowColour::ink, DuziPalette::dark, {1, 1, 1, 1}},
        {DuziThemeKind::original, DuziGlowColour::slot, DuziPalette::dark, {0.36, 0.55, 1, 1}},
        {DuziThemeKind::original, DuziGlowColour::slot, DuziPalette::light, {0, 71.0 / 255.0, 1, 1}},
        {DuziThemeKind::solaris, DuziGlowColour::blue, DuziPalette::dark, {1, 0.69, 0.29, 1}},
    };
    for (const auto& c : cases) {
        ViewWorld world;
        DuziAppearance a = DuziAppearance::standard(c.design);
        a.pointerColour = c.choice;
        a.palette = c.palette;
        a.liquidGlass = a.trueLiquidGlass = false;
        EXPECT_EQ(lookOf(world, a).pointerLightColour(), c.expected) << static_cast<int>(c.design);
    }
}

TEST(DuziViewLook, ALiveSolarisRingShowsNoHoverBeforeItsArrivalSettles)
{
    ViewWorld world;
    DuziGroup group = ring({6});
    DuziConfiguration config = configWith(group, DuziThemeKind::solaris, true);
    world.show(DuziView::live(group, config, DuziSlotIndex{0, 2}));
    EXPECT_EQ(DuziViewLook::of(*world.state->view(), *world.state, DuziColourScheme::dark, world.pieces).hovered, std::nullopt);
    world.state->arrivalSettled = true;
    EXPECT_EQ(DuziViewLook::of(*world.state->view(), *world.state, DuziColourScheme::dark, world.pieces).hovered,
              (DuziSlotIndex{0, 2}));
    // With motion off the hover shows at once.
    ViewWorld still;
    still.show(DuziView::live(group, configWith(group, DuziThemeKind::solaris, false), DuziSlotIndex{0, 2}));
    EXPECT_TRUE(DuziViewLook::of(*still.state->view(), *still.state, DuziColourScheme::dark, still.pieces).hovered);
}

// A look made for a frame keeps its key; a look whose fields are changed afterwards (as tests and
// previews do) must name its new fields, never the kept key, or pictures of another look would be reused.
TEST(DuziViewLook, TheLookKeyFollowsFieldsChangedAfterTheLookWasMade)
{
    const auto plainKey = [](const DuziViewLook& made) {
        DuziViewLook plain; // never made by `of`: its key is always written from its fields
        plain.appearance = made.appearance;
        plain.paint = made.paint;
        return plain.lookKey();
    };
    const struct {
        const char* change;
        void (*apply)(DuziViewLook&);
    } cases[] = {
        {"design", [](DuziViewLook& l) { l.appearance.theme = DuziThemeKind::chrome; }},
        {"frost", [](DuziViewLook& l) { l.appearance.liquidGlass = true; }},
        {"liquid", [](DuziViewLook& l) { l.appearance.trueLiquidGlass = true; }},
        {"palette", [](DuziViewLook& l) { l.appearance.palette = DuziPalette::metalV2; }},
        {"shade", [](DuziViewLook& l) { l.paint.isDark = !l.paint.isDark; }},
        {"accent", [](DuziViewLook& l) { l.paint.accent.green = 0.5 * l.paint.accent.green + 0.25; }},
    };
    ViewWorld world;
    const DuziViewLook made = lookOf(world, DuziAppearance::standard(DuziThemeKind::original));
    const std::string original = made.lookKey();
    EXPECT_EQ(original, plainKey(made));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        DuziViewLook changed = made;
        c.apply(changed);
        EXPECT_NE(changed.lookKey(), original);
        EXPECT_EQ(changed.lookKey(), plainKey(changed));
    }
    // A field the key does not name leaves it as it was.
    DuziViewLook hovered = made;
    hovered.hubHovered = !hovered.hubHovered;
    EXPECT_EQ(hovered.lookKey(), original);
}

TEST(DuziViewLook, GlowSwatchesShowTheColourTheRingGlowsWith)
{
    ViewWorld world;
    DuziAppearance original;
    original.theme = DuziThemeKind::original;
    original.hoverLook = DuziHoverLook::glow;
    // On the original glow look every swatch is the ring's own soft glow of that choice: "slot" is the
    // soft fallback blue the ring glows with, not white.
    for (const DuziGlowColour choice : {DuziGlowColour::slot, DuziGlowColour::blue, DuziGlowColour::red, DuziGlowColour::ink}) {
        DuziAppearance chosen = original;
        chosen.glowColour = choice;
        const Rgba ring = DuziGlowPalette::softGlowColour(chosen);
        const Rgba swatch = glowChoiceColour(original, choice, DuziColourScheme::dark, world.pieces);
        EXPECT_NEAR(swatch.red, ring.red, 1e-9) << static_cast<int>(choice);
        EXPECT_NEAR(swatch.green, ring.green, 1e-9) << static_cast<int>(choice);
        EXPECT_NEAR(swatch.blue, ring.blue, 1e-9) << static_cast<int>(choice);
    }
    const Rgba slot = glowChoiceColour(original, DuziGlowColour::slot, DuziColourScheme::dark, world.pieces);
    EXPECT_LT(slot.red, slot.blue);

    // Other looks show the plain choice; a custom colour is its hex text on every look.
    DuziAppearance chrome = original;
    chrome.theme = DuziThemeKind::chrome;
    const Rgba white = glowChoiceColour(chrome, DuziGlowColour::slot, DuziColourScheme::dark, world.pieces);
    EXPECT_EQ(white.red, 1);
    EXPECT_EQ(white.blue, 1);
    original.glowCustom = "#FF0000";
    const Rgba custom = glowChoiceColour(original, DuziGlowColour::custom, DuziColourScheme::dark, world.pieces);
    EXPECT_NEAR(custom.red, 1, 1e-9);
    EXPECT_NEAR(custom.green, 0, 1e-9);
}
