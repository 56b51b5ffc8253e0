#include "duzi/designs/pieces/HaloConceptFx.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(HaloConceptFx, ConceptsPickTheirLookAndStrengthHasAFloor)
{
    EXPECT_EQ(haloConceptLook(1), HaloConceptLook::accentWash);
    EXPECT_EQ(haloConceptLook(-1), HaloConceptLook::accentWash);
    EXPECT_EQ(haloConceptLook(2), HaloConceptLook::contrastWash);
    EXPECT_EQ(haloConceptLook(3), HaloConceptLook::glowOutline);
    EXPECT_DOUBLE_EQ(haloConceptStrength(0.1), 0.35);
    EXPECT_DOUBLE_EQ(haloConceptStrength(0.8), 0.8);
    EXPECT_DOUBLE_EQ(haloConceptStrength(NAN), 0.35);

    HaloConceptFx fx;
    fx.shape = Path::rect({10, 10, 30, 20});
    fx.side = 100;
    fx.scale = 2;
    fx.accent = {0, 0.4, 1, 1};
    fx.strength = 0.1;
    fx.innerRadius = 20;
    fx.outerRadius = 45;
    fx.hoverConcept = 3;
    // Not hovered: only the shading.
    EXPECT_EQ(haloConceptLayer(fx, 0).group()->children.size(), 1u);
    // The glow outline: a blurred wide stroke under a thin one, at 0.55 s and 0.7 s with s raised to 0.35.
    const Layer glowing = haloConceptLayer(fx, 1);
    const GroupLayer& light = *glowing.group()->children.at(1).group();
    const GroupLayer& glow = *light.children.at(0).group();
    EXPECT_DOUBLE_EQ(glow.blurRadius, 12);
    const Stroke& wide = *std::get<ShapeLayer>(glow.children.at(0).node).stroke;
    EXPECT_DOUBLE_EQ(std::get<Rgba>(wide.paint).alpha, 0.55 * 0.35);
    EXPECT_DOUBLE_EQ(wide.width, 18);
    // Dark paint's contrast wash uses black, rising to 0.32 s at the outer edge.
    fx.hoverConcept = 2;
    fx.isDark = true;
    const Layer washed = haloConceptLayer(fx, 1);
    const GroupLayer& wash = *washed.group()->children.at(1).group();
    const auto& gradient = std::get<RadialGradient>(*std::get<ShapeLayer>(wash.children.at(0).node).fill);
    EXPECT_EQ(gradient.stops.back().colour, (Rgba{0, 0, 0, 0.32 * 0.35}));
    EXPECT_DOUBLE_EQ(gradient.startRadius, 20);
    EXPECT_DOUBLE_EQ(gradient.endRadius, 45);
}

} // namespace
