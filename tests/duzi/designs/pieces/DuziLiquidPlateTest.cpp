#include "duzi/designs/pieces/DuziLiquidPlate.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;

namespace {

DuziLiquidPlate plate(DuziGlassKind kind, bool dark = true, double transparency = 0)
{
    DuziLiquidPlate p;
    p.shape = Path::circle({60, 60}, 50);
    p.kind = kind;
    p.isDark = dark;
    p.scale = 1;
    p.glass = 0.5;
    p.transparency = transparency;
    return p;
}

void plateSolidFills(const Layer& layer, std::vector<Rgba>& out)
{
    if (const GroupLayer* group = layer.group()) {
        for (const Layer& child : group->children) plateSolidFills(child, out);
    } else if (const auto* shape = std::get_if<ShapeLayer>(&layer.node)) {
        if (shape->fill)
            if (const auto* colour = std::get_if<Rgba>(&*shape->fill)) out.push_back(*colour);
    }
}

TEST(DuziLiquidPlate, VariantAndLensFollowKindPlaceAndKeepsPreviousFrost)
{
    using V = DuziPlateVariant;
    struct Case {
        DuziGlassKind kind;
        bool inWindow, preview, keeps;
        V variant;
        bool lens;
    };
    const Case cases[] = {
        {DuziGlassKind::frost, false, false, false, V::nativeFrost, false},
        {DuziGlassKind::frost, true, false, false, V::general, false},
        {DuziGlassKind::frost, false, true, false, V::general, false},
        {DuziGlassKind::frost, false, false, true, V::general, false},
        {DuziGlassKind::liquid, false, false, false, V::general, true},
        {DuziGlassKind::liquid, true, false, false, V::inWindowLiquid, false},
        {DuziGlassKind::liquid, true, true, false, V::inWindowLiquid, false},
        {DuziGlassKind::liquid, false, true, false, V::general, false},
        {DuziGlassKind::liquid, false, false, true, V::general, true},
        {DuziGlassKind::none, false, false, false, V::general, false},
        {DuziGlassKind::none, true, false, false, V::general, false},
    };
    for (const Case& c : cases) {
        DuziLiquidPlate p = plate(c.kind);
        p.inWindow = c.inWindow;
        p.isPreview = c.preview;
        p.keepsPreviousFrost = c.keeps;
        p.edgeLens = true;
        EXPECT_EQ(duziPlateVariant(p), c.variant) << int(c.kind) << c.inWindow << c.preview << c.keeps;
        EXPECT_EQ(duziPlateHasLens(p), c.lens) << int(c.kind) << c.inWindow << c.preview << c.keeps;
        p.edgeLens = false;
        EXPECT_FALSE(duziPlateHasLens(p));
    }
}

TEST(DuziLiquidPlate, FrostOpacityPlanAcrossTransparency)
{
    // Frost outside the window with keepsPreviousFrost (the general stack on the live ring).
    struct Case {
        double T;
        double darkMaterial, lightBacking, darkWhite, lightMaterial;
    };
    const Case cases[] = {
        {-1, 1, 0.46, 0, 1},     // negative counts as 0; the material min(2, 1)
        {0, 1, 0.46, 0, 1},
        {0.5, 1, 0.46, 0, 1},
        {1, 0, 0.46, 0, 0},      // transparency 1 removes the material
        {1.5, 0.25, 0.23, 0.075, 0.25},
        {2, 0.5, 0, 0.15, 0.5},  // the backing has faded, the veil is full
    };
    for (const Case& c : cases) {
        DuziLiquidPlate dark = plate(DuziGlassKind::frost, true, c.T);
        dark.keepsPreviousFrost = true;
        const DuziGeneralPlatePlan d = duziGeneralPlatePlan(dark, DuziColourScheme::dark);
        EXPECT_NEAR(d.material, c.darkMaterial, 1e-12) << c.T;
        EXPECT_NEAR(d.frostWhite, c.darkWhite, 1e-12) << c.T;
        EXPECT_NEAR(d.lightBacking, 0.26 * (1 - std::clamp(c.T - 1, 0.0, 1.0)), 1e-12) << c.T;

        DuziLiquidPlate light = plate(DuziGlassKind::frost, false, c.T);
        light.keepsPreviousFrost = true;
        const DuziGeneralPlatePlan l = duziGeneralPlatePlan(light, DuziColourScheme::dark);
        EXPECT_NEAR(l.material, c.lightMaterial, 1e-12) << c.T;
        EXPECT_NEAR(l.lightBacking, c.lightBacking, 1e-12) << c.T;
        EXPECT_EQ(l.frostWhite, 0) << c.T; // light outside the window: no white veil
        EXPECT_EQ(l.chromeScheme, DuziColourScheme::light); // light frost outside the window forces light
        EXPECT_EQ(l.materialScheme, DuziColourScheme::light);
        const double T1 = std::clamp(c.T, 0.0, 1.0);
        EXPECT_NEAR(l.base, (0.004 + 0.5 * 0.075) * 2 * (1 - T1) * 0.3, 1e-12) << c.T;
        EXPECT_NEAR(l.whiteOverlay, 0.025 * 2 * (1 - T1), 1e-12) << c.T;
        EXPECT_FALSE(l.chrome.windowSafe);
        EXPECT_FALSE(l.chrome.clear);
    }
    // In the window the material is halved and white shows even in light mode; the chrome is window-safe.
    DuziLiquidPlate inWindow = plate(DuziGlassKind::frost, false, 0);
    inWindow.inWindow = true;
    const DuziGeneralPlatePlan w = duziGeneralPlatePlan(inWindow, DuziColourScheme::dark);
    EXPECT_DOUBLE_EQ(w.material, 1);
    inWindow.transparency = 0.75;
    EXPECT_DOUBLE_EQ(duziGeneralPlatePlan(inWindow, DuziColourScheme::dark).material, 0.25);
    EXPECT_TRUE(w.chrome.windowSafe);
    EXPECT_FALSE(w.chrome.softensBackdrop);
    EXPECT_EQ(w.chromeScheme, DuziColourScheme::dark);
    EXPECT_DOUBLE_EQ(w.lightBacking, 0.26);
    // Every opacity stays at most 1, whatever the glass amount.
    DuziLiquidPlate strong = plate(DuziGlassKind::frost, true, 0);
    strong.isPreview = true;
    strong.glass = 40;
    const DuziGeneralPlatePlan s = duziGeneralPlatePlan(strong, DuziColourScheme::dark);
    EXPECT_DOUBLE_EQ(s.base, 1);
    EXPECT_TRUE(s.chrome.softensBackdrop);
    // Native frost's veil: k × 2 × (1 − T1) × 0.35.
    EXPECT_NEAR(duziNativeFrostVeil(true, 0), 0.14, 1e-12);
    EXPECT_NEAR(duziNativeFrostVeil(false, -3), 0.224, 1e-12);
    EXPECT_NEAR(duziNativeFrostVeil(false, 1.5), 0, 1e-12);
}

TEST(DuziLiquidPlate, NoneKindDrawsBaseChromeSheenAndEdgesOnly)
{
    DuziLiquidPlate p = plate(DuziGlassKind::none, true, 0);
    p.drawsEdge = true;
    const DuziGeneralPlatePlan plan = duziGeneralPlatePlan(p, DuziColourScheme::dark);
    EXPECT_EQ(plan.material, 0);
    EXPECT_EQ(plan.frostWhite, 0);
    EXPECT_DOUBLE_EQ(plan.lightBacking, 0.26);
    const Layer layer = duziLiquidPlateLayer(p, DuziDesignEnvironment{});
    const GroupLayer& outer = *layer.group();
    EXPECT_EQ(outer.clip, p.shape); // the whole plate is clipped to its outline
    const GroupLayer& stack = *outer.children.at(0).group();
    // Base with chrome, sheen, edges: no material and no white overlay in dark.
    ASSERT_EQ(stack.children.size(), 3u);
    std::vector<Rgba> solid;
    plateSolidFills(stack.children.at(0), solid);
    ASSERT_FALSE(solid.empty());
    EXPECT_NEAR(solid.back().alpha, (0.008 + 0.5 * 0.075) * 2, 1e-12); // the black base under the chrome
    EXPECT_TRUE(std::holds_alternative<LinearGradient>(*std::get<ShapeLayer>(stack.children.at(1).node).fill));
    EXPECT_EQ(stack.children.at(2).group()->children.size(), 3u); // three edge strokes
    p.drawsEdge = false;
    EXPECT_EQ(duziLiquidPlateLayer(p, DuziDesignEnvironment{}).group()->children.at(0).group()->children.size(), 2u);
    // An empty outline draws nothing.
    p.shape = Path();
    EXPECT_TRUE(duziLiquidPlateLayer(p, DuziDesignEnvironment{}).group()->children.empty());
}

TEST(DuziLiquidPlate, EdgeStrokesScaleAndDimInLightMode)
{
    const Path shape = Path::circle({10, 10}, 8);
    const Layer dark = duziPlateEdges(shape, true, 2);
    const Layer light = duziPlateEdges(shape, false, 2);
    const auto& d = dark.group()->children;
    const auto stroke = [](const Layer& l) { return *std::get<ShapeLayer>(l.group()->children.at(0).node).stroke; };
    EXPECT_DOUBLE_EQ(stroke(d.at(0)).width, 7);
    EXPECT_DOUBLE_EQ(stroke(d.at(1)).width, 3);
    EXPECT_DOUBLE_EQ(stroke(d.at(2)).width, 1.2);
    EXPECT_EQ(d.at(0).group()->clip, shape); // only the inner half shows
    EXPECT_FALSE(d.at(2).group()->clip.has_value());
    EXPECT_DOUBLE_EQ(d.at(0).group()->opacity, 1);
    EXPECT_DOUBLE_EQ(light.group()->children.at(0).group()->opacity, 0.6);
    EXPECT_EQ(std::get<Rgba>(stroke(d.at(2)).paint), (Rgba{0, 0, 0, 0.3}));
    EXPECT_EQ(std::get<Rgba>(stroke(light.group()->children.at(2)).paint), (Rgba{0, 0, 0, 0.12}));
}

} // namespace
