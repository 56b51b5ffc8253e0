// The coming-soon mark as a layer tree: the trail of the eight segments behind the orbiting light,
// the breathing glow and symbol, the light's place, and sizes that do not follow the canvas.

#include <gtest/gtest.h>

#include "settings/preview/DuziComingSoonMark.h"

#include <cmath>
#include <numbers>

namespace vorn {
namespace {

TEST(DuziComingSoonMarkTest, AtTheStartTheSegmentBeforeTheTopIsBrightestAndTheGlowAndSymbolRest)
{
    int brightest = 0;
    for (int i = 0; i < DuziComingSoonMark::kSegments; ++i)
        if (DuziComingSoonMark::segmentOpacity(i, 0) > DuziComingSoonMark::segmentOpacity(brightest, 0)) brightest = i;
    EXPECT_EQ(brightest, 7);
    EXPECT_NEAR(DuziComingSoonMark::segmentOpacity(7, 0), 0.34 * std::exp(-0.95 * std::numbers::pi / 8) + 0.018, 1e-12);
    EXPECT_NEAR(DuziComingSoonMark::segmentOpacity(7, 0), 0.252, 0.001);
    EXPECT_NEAR(DuziComingSoonMark::glowOpacity(0), 0.12, 1e-12);
    EXPECT_NEAR(DuziComingSoonMark::symbolOpacity(0), 0.7, 1e-12);

    // Over a whole orbit, also at negative times, every segment stays within its bounds.
    for (double t = -20; t <= 20; t += 0.173)
        for (int i = 0; i < DuziComingSoonMark::kSegments; ++i) {
            const double o = DuziComingSoonMark::segmentOpacity(i, t);
            EXPECT_GE(o, 0.018 - 1e-12);
            EXPECT_LE(o, 0.358 + 1e-12);
        }
    // The trail follows the light: a quarter orbit later segment 1 (ending at 3 o'clock) leads.
    const double quarter = (std::numbers::pi / 2) / 0.45;
    EXPECT_GT(DuziComingSoonMark::segmentOpacity(1, quarter), DuziComingSoonMark::segmentOpacity(2, quarter));
    EXPECT_GT(DuziComingSoonMark::segmentOpacity(1, quarter), DuziComingSoonMark::segmentOpacity(0, quarter));
}

TEST(DuziComingSoonMarkTest, TheTreeIsCentredAtFixedSizesWithTheSymbolOnTop)
{
    for (const auto& [w, h] : {std::pair{120.0, 80.0}, std::pair{40.0, 40.0}, std::pair{400.0, 300.0}}) {
        const LayerTree plain = DuziComingSoonMark::build(w, h, 0);
        ASSERT_EQ(plain.layers.size(), 10u) << "light, eight segments, glow";
        const auto& light = std::get<GroupLayer>(plain.layers.front().node);
        EXPECT_EQ(light.blendMode, BlendMode::plusLighter);
        const auto& disc = std::get<ShapeLayer>(light.children.front().node);
        const auto& gradient = std::get<RadialGradient>(*disc.fill);
        EXPECT_NEAR(gradient.centre.x, w / 2, 1e-9);
        EXPECT_NEAR(gradient.centre.y, h / 2 - 13, 1e-9) << "straight above the centre at t = 0";
        EXPECT_EQ(gradient.endRadius, 15);
        const Box segment = std::get<ShapeLayer>(plain.layers[1].node).path.controlBounds();
        EXPECT_LE(segment.width, 18.0) << "fixed point sizes whatever the canvas";
    }
    ShapeLayer symbol;
    symbol.path = Path::circle({0, 0}, 5);
    const LayerTree withSymbol = DuziComingSoonMark::build(100, 100, 0, Layer(symbol));
    ASSERT_EQ(withSymbol.layers.size(), 11u);
    const auto& placed = std::get<GroupLayer>(withSymbol.layers.back().node);
    EXPECT_NEAR(placed.opacity, 0.7, 1e-12);
    EXPECT_EQ(DuziComingSoonMark::build(100, 100, 1.4), DuziComingSoonMark::build(100, 100, 1.4))
        << "a held clock draws the same picture";
}

} // namespace
} // namespace vorn
