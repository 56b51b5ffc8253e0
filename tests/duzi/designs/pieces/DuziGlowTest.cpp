#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziGlow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;

namespace {

const RadialGradient& gradient(const Layer& disc, std::size_t child)
{
    return std::get<RadialGradient>(*std::get<ShapeLayer>(disc.group()->children.at(child).node).fill);
}

TEST(DuziGlow, FalloffStopsFollowTheControlPoints)
{
    const Rgba red{1, 0, 0, 1};
    EXPECT_TRUE(duziFalloffStops({}, red, 0.1).empty());
    EXPECT_TRUE(duziFalloffStops({{0, 1}}, red, 0.1).empty());

    const auto stops = duziFalloffStops({{0, 0.6}, {0.4, 0.3}, {0.7, 0.1}, {1, 0}}, red, 0.1);
    ASSERT_EQ(stops.size(), 31u);
    EXPECT_DOUBLE_EQ(stops.front().location, 0);
    EXPECT_DOUBLE_EQ(stops.back().location, 1);
    EXPECT_DOUBLE_EQ(stops[10].location, 0.4);
    EXPECT_DOUBLE_EQ(stops[10].colour.alpha, 0.3); // passes through every control point
    EXPECT_DOUBLE_EQ(stops[20].colour.alpha, 0.1);
    for (std::size_t i = 1; i < stops.size(); ++i) {
        EXPECT_LE(stops[i].colour.alpha, stops[i - 1].colour.alpha + 1e-12) << i; // monotone: no overshoot
        EXPECT_GE(stops[i].colour.alpha, 0);
    }
    // The brightest stop is whitened by the full amount, a clear one not at all.
    EXPECT_NEAR(stops[0].colour.green, 0.1, 1e-12);
    EXPECT_NEAR(stops.back().colour.green, 0, 1e-12);
    EXPECT_EQ(duziFalloffStops({{0, 0.1}, {0.25, 0.2}, {0.5, 0.1}, {0.8, 0.05}, {1, 0}}, red, 0).size(), 41u);

    // A dip below zero between points is clamped; the colour's own opacity scales every stop.
    const auto dip = duziFalloffStops({{0, -0.5}, {1, -0.2}}, Rgba{0, 0, 1, 0.5}, 0.1);
    for (const GradientStop& s : dip) EXPECT_GE(s.colour.alpha, 0);
    EXPECT_DOUBLE_EQ(duziFalloffStops({{0, 0.8}, {1, 0}}, Rgba{0, 0, 1, 0.5}, 0)[0].colour.alpha, 0.4);
}

TEST(DuziGlow, DiscClampsItsInputs)
{
    const Rgba white{1, 1, 1, 1};
    EXPECT_EQ(duziGlowDiscLayer({white, 2, -1, 40}), duziGlowDiscLayer({white, 1, 0, 40}));
    const Layer disc = duziGlowDiscLayer({white, 0, 0.5, 40});
    ASSERT_TRUE(disc.group());
    EXPECT_EQ(gradient(disc, 0).stops.size(), 31u);
    EXPECT_EQ(gradient(disc, 1).stops.size(), 41u);
    EXPECT_NEAR(gradient(disc, 0).stops[0].colour.alpha, 0.3, 1e-12); // the halo shows at strength 0
    for (const GradientStop& s : gradient(disc, 1).stops) EXPECT_EQ(s.colour.alpha, 0); // the core does not
    EXPECT_NEAR(gradient(duziGlowDiscLayer({white, 1, 0, 40}), 1).endRadius, 0.42 * 40, 1e-12);
    EXPECT_NEAR(gradient(duziGlowDiscLayer({white, 1, 1, 40}), 1).endRadius, 0.34 * 40, 1e-12);
    for (const double bad : {0.0, -5.0, std::nan("")}) EXPECT_EQ(duziGlowDiscLayer({white, 1, 1, bad}), Layer{});
}

TEST(DuziGlow, PointerGlowStandsAtTheLightsPoint)
{
    DuziPointerLight light;
    const Rgba colour{0.5, 0.7, 1, 1};
    EXPECT_EQ(duziPointerGlowLayer({&light, 1, 0.5, 30, colour}, {200, 200}), Layer{}); // no point
    light.update(DuziPoint{10, -20});
    EXPECT_EQ(duziPointerGlowLayer({&light, 0.001, 0.5, 30, colour}, {200, 200}), Layer{}); // too faint
    const Layer glow = duziPointerGlowLayer({&light, 1, 0.5, 30, colour}, {200, 200});
    ASSERT_TRUE(glow.group());
    EXPECT_EQ(glow.group()->transform, AffineTransform::translation(100 + 10 - 30, 100 - 20 - 30));
    EXPECT_EQ(glow.group()->children.at(0), duziGlowDiscLayer({colour, 1, 0.5, 30}));

    DuziDesignKit kit;
    DuziDesignStore store;
    EXPECT_EQ(kit.draw(DuziGlowDisc{colour, 1, 0.5, 30}, DuziDesignFrame{{}, &store}).layer,
              duziGlowDiscLayer({colour, 1, 0.5, 30}));
}

} // namespace
