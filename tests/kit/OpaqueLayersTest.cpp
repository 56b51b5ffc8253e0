#include "kit/OpaqueLayers.h"

#include "kit/KitColour.h"
#include "kit/WindowBackgroundPaint.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

void expectNear(const Rgba& a, const Rgba& b)
{
    EXPECT_NEAR(a.red, b.red, 1e-12);
    EXPECT_NEAR(a.green, b.green, 1e-12);
    EXPECT_NEAR(a.blue, b.blue, 1e-12);
    EXPECT_NEAR(a.alpha, b.alpha, 1e-12);
}

TEST(OpaqueLayersTest, CompositingOverAColour)
{
    expectNear(compositeOver(white(0.25), black()), grey(0.25 * 255));
    expectNear(compositeOver(black(0), grey(100)), grey(100));
    expectNear(compositeOver(white(), grey(100)), white());
    // Two translucent layers stay translucent.
    expectNear(compositeOver(white(0.5), black(0.5)), Rgba{2.0 / 3, 2.0 / 3, 2.0 / 3, 0.75});
}

TEST(OpaqueLayersTest, TheWindowBackgroundsFoldIntoOneOpaqueFillThatLooksTheSame)
{
    for (VornMaterial material : {VornMaterial::frost, VornMaterial::liquid})
        for (bool dark : {true, false}) {
            const auto layers = windowBackgroundPaint(material, 0.5, dark);
            const auto flat = flattenOpaque(layers, dark);
            ASSERT_TRUE(flat) << static_cast<int>(material) << dark;
            const auto* gradient = std::get_if<UnitLinearGradient>(&*flat);
            ASSERT_TRUE(gradient);
            // Each folded stop is the base, the tint and the sheen's stop laid on each other.
            const auto& sheen = std::get<UnitLinearGradient>(layers[2].fill);
            ASSERT_EQ(gradient->stops.size(), sheen.stops.size());
            EXPECT_EQ(gradient->start, sheen.start);
            EXPECT_EQ(gradient->end, sheen.end);
            const Rgba base = compositeOver(std::get<Rgba>(layers[1].fill), materialBase(dark));
            for (std::size_t i = 0; i < sheen.stops.size(); ++i) {
                EXPECT_EQ(gradient->stops[i].location, sheen.stops[i].location);
                expectNear(gradient->stops[i].colour, compositeOver(sheen.stops[i].colour, base));
                EXPECT_EQ(gradient->stops[i].colour.alpha, 1);
            }
        }
    // The plain backgrounds are one layer already.
    EXPECT_EQ(flattenOpaque(windowBackgroundPaint(VornMaterial::plain, 0, true), true),
              std::optional<KitFill>(windowBackgroundPaint(VornMaterial::plain, 0, true)[0].fill));
}

TEST(OpaqueLayersTest, StacksThatCannotFoldExactlyAreLeftAlone)
{
    const UnitLinearGradient mixed = verticalGradient({white(0.2), black(0.2)}); // two colours
    const UnitLinearGradient sheen = verticalGradient({white(0.2), white(0.05)});
    struct Case {
        const char* what;
        std::vector<KitLayer> layers;
    };
    const std::vector<Case> cases = {
        {"translucent base", {{white(0.5)}, {black(0.2)}}},
        {"plus-lighter on top", {{grey(20)}, {sheen, true}}},
        {"two gradients", {{grey(20)}, {sheen}, {sheen}}},
        {"a gradient of two colours", {{grey(20)}, {mixed}}},
        {"a radial gradient over a colour", {{grey(20)}, {UnitRadialGradient{{{0, white(0.1)}, {1, white(0)}}, {0.5, 0}, 0, 10}}}},
        {"nothing", {}},
    };
    for (const Case& c : cases) EXPECT_FALSE(flattenOpaque(c.layers, true)) << c.what;
    // Colour layers over a gradient fold into its stops.
    const auto folded = flattenOpaque({{grey(20)}, {sheen}, {black(0.5)}}, true);
    ASSERT_TRUE(folded);
    expectNear(std::get<UnitLinearGradient>(*folded).stops[0].colour,
               compositeOver(black(0.5), compositeOver(white(0.2), grey(20))));
}

} // namespace
} // namespace vorn
