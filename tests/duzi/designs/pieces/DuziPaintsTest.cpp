#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziPaints.h"

#include "base/EnumCases.h"
#include "base/HexColour.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

constexpr Rgba kAccent{0.2, 0.4, 0.6, 1};
constexpr Rgba clear{0, 0, 0, 0};

std::vector<DuziThemeKind> allDesigns()
{
    return {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian, DuziThemeKind::ceramic,
            DuziThemeKind::halo,     DuziThemeKind::console, DuziThemeKind::dial,   DuziThemeKind::solaris};
}

TEST(DuziPaints, NotablePointsOfTheTable)
{
    struct Case {
        const char* what;
        DuziThemeKind design;
        bool dark;
        Rgba DuziPaint::*role;
        Rgba expected;
    };
    const Rgba amber{1, 0.71, 0.27, 1};
    const Rgba rose{1, 0.18, 0.33, 1};
    const Case cases[] = {
        {"halo has no disc", DuziThemeKind::halo, false, &DuziPaint::discTop, clear},
        {"halo has no rim", DuziThemeKind::halo, true, &DuziPaint::rim, clear},
        {"halo has no hairline", DuziThemeKind::halo, true, &DuziPaint::hair, clear},
        {"dial has no disc", DuziThemeKind::dial, true, &DuziPaint::discBottom, clear},
        {"dial has no rim", DuziThemeKind::dial, false, &DuziPaint::rim, clear},
        {"halo faces are near black in light mode", DuziThemeKind::halo, false, &DuziPaint::faceTop, {0.07, 0.07, 0.07, 1}},
        {"halo lit face is black in light mode", DuziThemeKind::halo, false, &DuziPaint::faceLit, {0, 0, 0, 1}},
        {"halo ink is light in light mode", DuziThemeKind::halo, false, &DuziPaint::ink, {1, 1, 1, 0.8}},
        {"halo faces are white in dark mode", DuziThemeKind::halo, true, &DuziPaint::faceTop, {1, 1, 1, 1}},
        {"halo ink is dark in dark mode", DuziThemeKind::halo, true, &DuziPaint::ink, {0, 0, 0, 0.62}},
        {"halo hub follows the mode", DuziThemeKind::halo, true, &DuziPaint::hub, {0.055, 0.055, 0.055, 1}},
        {"halo accent is rose", DuziThemeKind::halo, false, &DuziPaint::accent, rose},
        {"console hub ring is amber", DuziThemeKind::console, false, &DuziPaint::hubDuzi, amber},
        {"console accent is amber in dark mode", DuziThemeKind::console, true, &DuziPaint::accent, amber},
        {"dial's light hub is mid grey", DuziThemeKind::dial, false, &DuziPaint::hub, {0.72, 0.72, 0.72, 1}},
        {"others take the desktop accent", DuziThemeKind::obsidian, true, &DuziPaint::accent, kAccent},
        {"ceramic dark disc", DuziThemeKind::ceramic, true, &DuziPaint::discTop, {0.27, 0.27, 0.27, 1}},
        {"chrome light furniture", DuziThemeKind::chrome, false, &DuziPaint::furniture, {0, 0, 0, 0.14}},
    };
    for (const Case& c : cases) EXPECT_EQ(duziDesignPaint(c.design, c.dark, kAccent).*c.role, c.expected) << c.what;
}

TEST(DuziPaints, FlagsSolarisAndTheMetalPaint)
{
    for (const DuziThemeKind design : allDesigns()) {
        EXPECT_FALSE(duziDesignPaint(design, false).isDark);
        EXPECT_TRUE(duziDesignPaint(design, true).isDark);
    }
    for (const bool dark : {false, true})
        EXPECT_EQ(duziDesignPaint(DuziThemeKind::solaris, dark, kAccent), duziDesignPaint(DuziThemeKind::original, dark, kAccent));
    EXPECT_NE(duziDesignPaint(DuziThemeKind::original, false), duziDesignPaint(DuziThemeKind::original, true));

    const DuziPaint metal = duziMetalPaint();
    EXPECT_TRUE(metal.isDark);
    EXPECT_EQ(metal.rim, (Rgba{0.82, 0.82, 0.82, 0.35}));
    EXPECT_EQ(metal.hubDuzi, clear);
    EXPECT_EQ(metal.furniture, (Rgba{0.82, 0.82, 0.82, 0.3}));
}

TEST(DuziPaints, ThePaletteChoiceAndTheDesktopSchemePickThePaint)
{
    struct Case {
        DuziPalette palette;
        DuziColourScheme scheme;
        bool dark;
    };
    const Case cases[] = {
        {DuziPalette::automatic, DuziColourScheme::light, false}, {DuziPalette::automatic, DuziColourScheme::dark, true},
        {DuziPalette::light, DuziColourScheme::dark, false},      {DuziPalette::dark, DuziColourScheme::light, true},
    };
    for (const DuziThemeKind design : allDesigns()) {
        DuziAppearance look;
        look.theme = design;
        for (const Case& c : cases) {
            look.palette = c.palette;
            EXPECT_EQ(duziResolvePaint(look, c.scheme, kAccent), duziDesignPaint(design, c.dark, kAccent));
        }
        look.palette = DuziPalette::metalV2;
        for (const auto scheme : {DuziColourScheme::light, DuziColourScheme::dark})
            EXPECT_EQ(duziResolvePaint(look, scheme, kAccent), duziMetalPaint());
    }
}

TEST(DuziPaints, TheKitHandsOutTheTablesWithTheDesktopAccent)
{
    DuziDesignKit kit;
    kit.setAccent(kAccent);
    EXPECT_EQ(kit.paint(DuziThemeKind::chrome, DuziPaintVariant::dark), duziDesignPaint(DuziThemeKind::chrome, true, kAccent));
    EXPECT_EQ(kit.paint(DuziThemeKind::halo, DuziPaintVariant::light).accent, (Rgba{1, 0.18, 0.33, 1}));
    EXPECT_EQ(kit.paint(DuziThemeKind::dial, DuziPaintVariant::metal), duziMetalPaint());
}

TEST(DuziPaints, ColourTextRoundTripsThroughTheBaseReader)
{
    // Colours the designs store as text come back as written, whatever case or blanks.
    EXPECT_EQ(hexColour(colourFromHex(" #1a2b3c\n")), "#1A2B3C");
    EXPECT_EQ(hexColour(Rgba{1, 0.5, 0, 1}), "#FF8000");
    EXPECT_EQ(colourFromHex("+12345"), kHexColourFallback);
}

} // namespace
