#include "duzi/designs/pieces/SolarisOrbitTrail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

using namespace vorn;

namespace {

Vec2 start(const Path& path) { return path.elements().front().points[0]; }
Vec2 end(const Path& path)
{
    const PathElement& last = path.elements().back();
    return last.verb == PathElement::Verb::cubic ? last.points[2] : last.points[0];
}
double angleFrom(Vec2 centre, Vec2 p) { return std::atan2(p.y - centre.y, p.x - centre.x); }

TEST(SolarisOrbitTrail, EightyPiecesFadeAwayFromTheMoonOverFiftyDegrees)
{
    const double orbit = 120;
    const double canvas = 2 * orbit + 80;
    const auto pieces = solarisTrailPieces(orbit, canvas);
    ASSERT_EQ(pieces.size(), 80u);
    const Vec2 sun{canvas / 2 + orbit, canvas / 2};
    const Vec2 moon{canvas / 2, canvas / 2};
    for (const std::size_t side : {0u, 40u}) {
        EXPECT_DOUBLE_EQ(pieces[side].weight, 1);
        EXPECT_NEAR(pieces[side + 39].weight, std::pow(1.0 / 40, 1.6), 1e-12);
        EXPECT_NEAR(start(pieces[side].path).x, moon.x, 1e-9); // each side starts at the moon
        EXPECT_NEAR(start(pieces[side].path).y, moon.y, 1e-9);
        for (std::size_t i = side + 1; i < side + 40; ++i) {
            EXPECT_LT(pieces[i].weight, pieces[i - 1].weight);
            EXPECT_NEAR(start(pieces[i].path).x, end(pieces[i - 1].path).x, 1e-9); // pieces join up
        }
    }
    // Down one way, up the other, 50° of the orbit each (as seen from the sun).
    const double far = 50 * std::numbers::pi / 180;
    EXPECT_NEAR(std::remainder(angleFrom(sun, end(pieces[39].path)) - (std::numbers::pi - far), 2 * std::numbers::pi), 0, 1e-9);
    EXPECT_NEAR(std::remainder(angleFrom(sun, end(pieces[79].path)) - (std::numbers::pi + far), 2 * std::numbers::pi), 0, 1e-9);
    EXPECT_GT(end(pieces[39].path).y, moon.y);
    EXPECT_LT(end(pieces[79].path).y, moon.y);

    EXPECT_TRUE(solarisTrailPieces(1, 100).empty()); // an orbit of a point or less has no trail
    EXPECT_TRUE(solarisTrailPieces(NAN, 100).empty());
}

TEST(SolarisOrbitTrail, GlowIsOneBlurredLayerAndStrengthScalesEveryStroke)
{
    SolarisOrbitTrail trail{100, 15.75, 2, Rgba{1, 0.8, 0.4, 1}, 1, true, "moon"};
    const Layer layer = solarisOrbitTrailLayer(trail, 1);
    const GroupLayer& all = *layer.group();
    ASSERT_EQ(all.children.size(), 2u);
    const GroupLayer& glow = *all.children[0].group();
    const GroupLayer& core = *all.children[1].group();
    EXPECT_DOUBLE_EQ(glow.blurRadius, 4.8);
    ASSERT_EQ(glow.children.size(), 80u);
    const auto stroke = [](const Layer& l) { return *std::get<ShapeLayer>(l.node).stroke; };
    EXPECT_DOUBLE_EQ(stroke(glow.children[0]).width, 11);                  // 5.5·s at the moon
    EXPECT_DOUBLE_EQ(std::get<Rgba>(stroke(glow.children[0]).paint).alpha, 0.5);
    EXPECT_DOUBLE_EQ(stroke(core.children[0]).width, 4.8);                 // (1.7 + 0.7)·s
    EXPECT_DOUBLE_EQ(std::get<Rgba>(stroke(core.children[0]).paint).alpha, 0.95);
    EXPECT_NEAR(stroke(core.children[39]).width, 2 * (1.7 * std::pow(1.0 / 40, 1.6) + 0.7), 1e-12);
    EXPECT_EQ(stroke(core.children[0]).cap, LineCap::round);

    trail.strength = 0;
    const Layer dark = solarisOrbitTrailLayer(trail, 1);
    for (const Layer& piece : dark.group()->children[1].group()->children)
        EXPECT_DOUBLE_EQ(std::get<Rgba>(std::get<ShapeLayer>(piece.node).stroke->paint).alpha, 0);

    // Unlit, it fades out over 0.5 s and is then gone.
    DuziDesignStore store;
    DuziDesignFrame frame{{}, &store};
    frame.environment.time = 1;
    trail.strength = 1;
    EXPECT_DOUBLE_EQ(drawSolarisOrbitTrail(trail, frame).layer.group()->opacity, 0); // fades in from nothing
    frame.environment.time = 2;
    EXPECT_DOUBLE_EQ(drawSolarisOrbitTrail(trail, frame).layer.group()->opacity, 1);
    trail.lit = false;
    EXPECT_TRUE(drawSolarisOrbitTrail(trail, frame).animating);
    frame.environment.time = 2.6;
    EXPECT_TRUE(drawSolarisOrbitTrail(trail, frame).layer == Layer{});
}


// The wake is built once per look and kept: whatever look was drawn before, a wake drawn now is the one
// built afresh for its look (here on a new thread, which has kept nothing), at every opacity.
TEST(SolarisOrbitTrail, AKeptWakeFollowsEveryChangeOfItsLook)
{
    const SolarisOrbitTrail first{100, 15.75, 2, Rgba{1, 0.8, 0.4, 1}, 1, true, "moon"};
    std::vector<std::pair<std::string, SolarisOrbitTrail>> looks{{"first", first}};
    const auto change = [&](std::string what, auto edit) {
        SolarisOrbitTrail look = first;
        edit(look);
        looks.emplace_back(std::move(what), look);
    };
    change("orbit", [](SolarisOrbitTrail& t) { t.orbit = 100.0001; });
    change("scale", [](SolarisOrbitTrail& t) { t.scale = 1.5; });
    change("strength", [](SolarisOrbitTrail& t) { t.strength = 0.6; });
    change("colour", [](SolarisOrbitTrail& t) { t.colour.green = 0.5; });
    change("identity", [](SolarisOrbitTrail& t) { t.identity = "other"; });
    const auto fresh = [](const SolarisOrbitTrail& look, double level) {
        Layer made;
        std::thread([&] { made = solarisOrbitTrailLayer(look, level); }).join();
        return made;
    };
    for (const auto& [what, look] : looks)
        for (const double level : {1.0, 0.4}) {
            solarisOrbitTrailLayer(first, 1); // the first look kept
            EXPECT_TRUE(solarisOrbitTrailLayer(look, level) == fresh(look, level)) << what << ' ' << level;
            EXPECT_TRUE(solarisOrbitTrailLayer(first, level) == fresh(first, level)) << what << ' ' << level;
        }
    // The layers differ where their looks do (the kept one is not handed out for another).
    EXPECT_FALSE(solarisOrbitTrailLayer(looks[1].second, 1) == solarisOrbitTrailLayer(first, 1));
}

} // namespace
