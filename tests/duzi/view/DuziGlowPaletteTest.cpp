#include "SeatFixture.h"
#include "ViewFixture.h"

#include "base/HexColour.h"
#include "base/Json.h"
#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziHaloHoverConcept.h"
#include "duzi/view/DuziHaloLights.h"
#include "duzi/view/DuziSeatLayers.h"
#include "model/DuziTint.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

TEST(DuziGlowPalette, GlowColourOverDesignChoiceAndPaint)
{
    const Rgba blueTint = *color(*tint(DuziGlowColour::blue));
    const struct {
        DuziThemeKind design;
        DuziGlowColour choice;
        bool dark;
        Rgba expected;
    } cases[] = {
        {DuziThemeKind::obsidian, DuziGlowColour::blue, true, DuziGlowPalette::obsidianGlowBlue()},
        {DuziThemeKind::obsidian, DuziGlowColour::blue, false, DuziGlowPalette::obsidianGlowBlue()},
        {DuziThemeKind::original, DuziGlowColour::blue, true, blueTint},
        {DuziThemeKind::original, DuziGlowColour::blue, false, DuziGlowPalette::deepGlowBlue()},
        {DuziThemeKind::original, DuziGlowColour::ink, true, Rgba{1, 1, 1, 1}},
        {DuziThemeKind::halo, DuziGlowColour::slot, true, DuziGlowPalette::fallbackGlowBlue()},
        {DuziThemeKind::halo, DuziGlowColour::slot, false, DuziGlowPalette::deepGlowBlue()},
        {DuziThemeKind::solaris, DuziGlowColour::blue, true, DuziGlowPalette::solarisGlowAmber()},
        {DuziThemeKind::dial, DuziGlowColour::blue, true, colourFromHex(DuziAppearance::standard(DuziThemeKind::dial).dialMarker)},
        {DuziThemeKind::console, DuziGlowColour::blue, false, colourFromHex(DuziAppearance::standard(DuziThemeKind::console).consoleLight)},
        {DuziThemeKind::chrome, DuziGlowColour::custom, true, colourFromHex("#12AB34")},
    };
    for (const auto& c : cases) {
        DuziAppearance a = DuziAppearance::standard(c.design);
        a.glowColour = c.choice;
        a.glowCustom = "#12AB34";
        EXPECT_EQ(DuziGlowPalette::glowColour(a, c.dark), c.expected) << duziCaseName(c.design) << " " << duziCaseName(c.choice);
    }
}

TEST(DuziGlowPalette, SoftGlowHalvesSaturationButKeepsADesignsOwnGlow)
{
    DuziAppearance dial = DuziAppearance::standard(DuziThemeKind::dial);
    dial.glowColour = DuziGlowColour::blue;
    EXPECT_EQ(DuziGlowPalette::softGlowColour(dial), colourFromHex(dial.dialMarker));
    // Pure red: saturation 1 → 0.5, brightness 1 stays 1.
    EXPECT_EQ(DuziGlowPalette::softenedGlow({1, 0, 0, 0.8}), (Rgba{1, 0.5, 0.5, 0.8}));
    // Mid grey: no saturation; brightness 0.5 → 0.6.
    const Rgba grey = DuziGlowPalette::softenedGlow({0.5, 0.5, 0.5, 1});
    EXPECT_NEAR(grey.red, 0.6, 1e-12);
    EXPECT_NEAR(grey.blue, 0.6, 1e-12);
    DuziAppearance slot = DuziAppearance::standard(DuziThemeKind::original);
    slot.glowColour = DuziGlowColour::slot;
    EXPECT_EQ(DuziGlowPalette::softGlowColour(slot), DuziGlowPalette::softenedGlow(DuziGlowPalette::fallbackGlowBlue()));
    EXPECT_EQ(&DuziGlowPalette::fallbackGlowBlue(), &DuziGlowPalette::fallbackGlowBlue());
}

TEST(DuziGlowPalette, HoverStrengthAndGlyphFactors)
{
    EXPECT_EQ(DuziGlowPalette::glowStrength(0.6, true), 0.72);
    EXPECT_EQ(DuziGlowPalette::glowStrength(-1, true), 0);
    EXPECT_EQ(DuziGlowPalette::glowStrength(2, false), 1);
    EXPECT_EQ(DuziGlowPalette::hoverStrength(0.6, true), 1);
    EXPECT_NEAR(DuziGlowPalette::hoverStrength(0.6, false), 0.51 / 0.72, 1e-12);
    const std::pair<DuziThemeKind, double> factors[] = {{DuziThemeKind::obsidian, 0.8}, {DuziThemeKind::ceramic, 0.92},
                                                        {DuziThemeKind::halo, 0.66},    {DuziThemeKind::console, 0.85},
                                                        {DuziThemeKind::dial, 1},       {DuziThemeKind::solaris, 1}};
    for (const auto& [design, factor] : factors) EXPECT_EQ(DuziGlowPalette::glyphFactor(design), factor);
}

TEST(DuziHaloHoverConcept, ReadsTheDefaultsValueOnEveryCall)
{
    MemoryDefaults defaults;
    EXPECT_EQ(DuziHaloHoverConcept::read(nullptr), 0);
    EXPECT_EQ(DuziHaloHoverConcept::read(&defaults), 0);
    const struct {
        Json value;
        int expected;
    } cases[] = {{Json(9), 4}, {Json(-3), -1}, {Json("2"), 0}, {Json(2.5), 0}, {Json(true), 0}, {Json(3), 3}, {Json(0), 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(defaults.setRawValue(DuziHaloHoverConcept::key, c.value));
        EXPECT_EQ(DuziHaloHoverConcept::read(&defaults), c.expected) << c.value.dump();
    }
}

TEST(DuziSeatLayers, HubGlowExclusionsAndTheHaloAurora)
{
    const struct {
        DuziThemeKind design;
        DuziHoverLook look;
        int variant;
        double strength;
        bool aurora, glow;
    } cases[] = {
        {DuziThemeKind::chrome, DuziHoverLook::glow, 0, 0.7, false, true},
        {DuziThemeKind::chrome, DuziHoverLook::gem, 0, 0.7, false, true},
        {DuziThemeKind::console, DuziHoverLook::gem, 0, 0.7, false, false},
        {DuziThemeKind::original, DuziHoverLook::glow, 0, 0.7, false, false},
        {DuziThemeKind::obsidian, DuziHoverLook::glow, 0, 0.7, false, false},
        {DuziThemeKind::halo, DuziHoverLook::glow, 0, 0.7, false, false},
        {DuziThemeKind::halo, DuziHoverLook::glow, 2, 0.7, false, true},
        {DuziThemeKind::halo, DuziHoverLook::glow, 4, 0.7, true, false},
        {DuziThemeKind::halo, DuziHoverLook::glow, 4, 0, true, false},
        {DuziThemeKind::dial, DuziHoverLook::glow, 0, 0, false, false},
        {DuziThemeKind::solaris, DuziHoverLook::gem, 0, 0.7, false, false},
        {DuziThemeKind::ceramic, DuziHoverLook::prism, 0, 0.7, false, false},
    };
    for (const auto& c : cases) {
        KitWorld world;
        ASSERT_TRUE(world.defaults.setInteger(DuziHaloHoverConcept::key, c.variant));
        DuziGroup group = ring({6});
        DuziConfiguration config = configWith(group, c.design);
        config.appearance.hoverLook = c.look;
        DuziView view = DuziView::live(group, config, std::nullopt);
        view.isCentreHovered = true;
        world.show(view);
        world.pieces.clear();
        const auto glow = DuziSeatLayers::hoverGlow(world.context(), std::nullopt, true, c.strength, 0.5, 40);
        // The hub's aurora is a layer of its own under the glow, built whether or not it shows.
        const auto aurora = DuziHaloLights::hubAurora(world.context());
        SCOPED_TRACE(std::string(duziCaseName(c.design)) + " " + std::string(duziCaseName(c.look)) + " " + std::to_string(c.variant));
        EXPECT_EQ(world.pieces.drew("haloAurora"), c.aurora);
        EXPECT_EQ(aurora.has_value(), c.aurora);
        EXPECT_EQ(world.pieces.drew("glowDisc"), c.glow);
        EXPECT_EQ(glow.has_value(), c.glow);
    }
}

TEST(DuziSeatLayers, CeramicSeatGlowOnlyWithGlowAndStrength)
{
    for (double strength : {0.0, 0.6}) {
        KitWorld world;
        DuziGroup group = ring({6});
        world.show(DuziView::live(group, configWith(group, DuziThemeKind::ceramic), DuziSlotIndex{0, 1}));
        world.pieces.clear();
        const auto glow = DuziSeatLayers::hoverGlow(world.context(), DuziSlotIndex{0, 1}, false, strength, 0.5, 40);
        EXPECT_EQ(glow.has_value(), strength > 0.001);
        EXPECT_EQ(world.pieces.drew("glowDisc"), strength > 0.001);
    }
}
