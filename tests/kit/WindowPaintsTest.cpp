/*
 * Pins the opacities and layer lists behind a window's floating fills, its background and its
 * sheet backdrop. The functions that return a bare number are checked over tables of
 * transparencies, and the paint functions are then compared as lists of layers. A floating fill
 * behind the window must equal the window background, so a change to the background paint changes
 * that fill too.
 */
#include "kit/FloatingFillPaint.h"
#include "kit/SheetBackdrop.h"
#include "kit/WindowBackgroundPaint.h"

#include "kit/KitColour.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

// Shared by the two tint tests. The expected value may exceed 1, because it is the tint before it
// becomes a colour's alpha.
struct OpacityCase {
    VornMaterial material;
    bool dark;
    double transparency;
    double expected;
};

TEST(WindowPaintsTest, FloatingTintOpacities)
{
    // More transparency means less tint: dark frost falls from 0.8725 at 0 to 0.5325 at 1, and 7
    // still gives 0.5325. A value that is not a number counts as 0. std::clamp alone would let it
    // through, since comparisons with it are false.
    const OpacityCase cases[] = {
        {VornMaterial::frost, true, 0, 0.8725},  {VornMaterial::frost, true, 1, 0.5325},
        {VornMaterial::frost, false, 0, 0.52},   {VornMaterial::frost, false, 1, 0.32},
        {VornMaterial::liquid, true, 0, 0.5},    {VornMaterial::liquid, true, 1, 0.2},
        {VornMaterial::liquid, false, 0.4, 0.03}, {VornMaterial::frost, true, 7, 0.5325}, // above 1 acts as 1
        {VornMaterial::frost, true, std::nan(""), 0.8725},
    };
    for (const OpacityCase& c : cases)
        EXPECT_NEAR(floatingFillTintOpacity(c.material, c.transparency, c.dark), c.expected, 1e-12)
            << static_cast<int>(c.material) << c.dark << c.transparency;
    // The plain fill is one opaque grey whatever the transparencies hold.
    for (double t : {0.0, 0.5, 1.0}) {
        EXPECT_EQ(floatingFillPaint(VornBacking::inWindow, VornMaterial::plain, t, true), std::vector<KitLayer>{{grey(21)}});
        EXPECT_EQ(floatingFillPaint(VornBacking::inWindow, VornMaterial::plain, t, false), std::vector<KitLayer>{{grey(245)}});
    }
    // Behind the window the fill is the window background, for every material.
    for (VornMaterial m : {VornMaterial::plain, VornMaterial::frost, VornMaterial::liquid})
        EXPECT_EQ(floatingFillPaint(VornBacking::behindWindow, m, 0.3, true), windowBackgroundPaint(m, 0.3, true));
}

TEST(WindowPaintsTest, WindowBackgroundTints)
{
    // A transparency below the range acts as 0, so dark liquid gives 0.64 at -3 as well. Dark
    // frost at 0 gives 1.16, which shows that this function does not cap its result.
    const OpacityCase cases[] = {
        {VornMaterial::frost, true, 0, 1.16}, {VornMaterial::frost, true, 1, 0.78},
        {VornMaterial::liquid, true, 0, 0.64}, {VornMaterial::liquid, true, 1, 0.24},
        {VornMaterial::liquid, true, -3, 0.64}, {VornMaterial::frost, false, 0.2, 0.12},
        {VornMaterial::liquid, false, 0.9, 0.04},
    };
    for (const OpacityCase& c : cases)
        EXPECT_NEAR(windowBackgroundTintOpacity(c.material, c.transparency, c.dark), c.expected, 1e-12);
    // 1.16 is drawn opaque.
    const auto frost = windowBackgroundPaint(VornMaterial::frost, 0, true);
    // The size is asserted first because the tint is then read by its index, between two other
    // layers.
    ASSERT_EQ(frost.size(), 3u);
    EXPECT_EQ(frost[1].fill, KitFill{grey(11, 1)});
    // The light background does not follow the transparency.
    for (VornMaterial m : {VornMaterial::plain, VornMaterial::frost, VornMaterial::liquid})
        EXPECT_EQ(windowBackgroundPaint(m, 0, false), windowBackgroundPaint(m, 1, false));
    // Plain: a glow from grey 33 at the top centre into black, radius 560.
    const auto plain = windowBackgroundPaint(VornMaterial::plain, 0.5, true);
    ASSERT_EQ(plain.size(), 1u);
    // std::get throws if the fill is not a radial gradient, which fails the test.
    const auto& glow = std::get<UnitRadialGradient>(plain[0].fill);
    EXPECT_EQ(glow.stops.front().colour, grey(33));
    EXPECT_EQ(glow.endRadius, 560);
    // The centre is a fraction of the painted area, while the radius above is a length.
    EXPECT_EQ(glow.centre, (Vec2{0.5, 0}));
}

TEST(WindowPaintsTest, SheetBackdropStrengths)
{
    struct Case {
        VornMaterial material;
        double frost, liquid;
        double strength, glassAlpha;
    };
    // The frost and liquid rows hold two different transparencies, so reading the wrong one fails.
    // Frost passes its own straight through. Liquid runs from 0.1 at 0 to 0.6 at 1, and its glass
    // alpha is 0.35 of the strength: 0.6 gives 0.21 and 0.1 gives 0.035.
    const Case cases[] = {
        {VornMaterial::plain, 1, 1, 0, 0},
        {VornMaterial::frost, 1, 0.2, 1, 1},
        {VornMaterial::frost, 0, 0.2, 0, 0},
        {VornMaterial::liquid, 0.3, 1, 0.6, 0.21},
        {VornMaterial::liquid, 0.3, 0, 0.1, 0.035},
    };
    for (const Case& c : cases) {
        const VornLook look{VornScheme::dark, 1, c.material, c.frost, c.liquid};
        EXPECT_NEAR(sheetBackdropStrength(look), c.strength, 1e-12);
        EXPECT_NEAR(sheetGlassAlpha(look), c.glassAlpha, 1e-12);
    }
    // Liquid at transparency 1: the window colour shows at 0.4 over the glass.
    const Rgba window = grey(236);
    const auto liquid = sheetBackdropPaint({VornScheme::dark, 1, VornMaterial::liquid, 1, 1}, true, window);
    // The strength here is 0.6, and the window colour takes the remaining 0.4.
    EXPECT_NEAR(std::get<Rgba>(liquid[1].fill).alpha, 0.4, 1e-12);
    EXPECT_TRUE(liquid.back().plusLighter);
    // Plain has strength 0, so the backdrop is the window colour alone, at its full alpha.
    EXPECT_EQ(sheetBackdropPaint({VornScheme::dark, 1, VornMaterial::plain, 1, 1}, true, window),
              std::vector<KitLayer>{{window}});
    EXPECT_TRUE(materialFinishPaint(VornMaterial::plain, true).empty());
}

} // namespace
} // namespace vorn
