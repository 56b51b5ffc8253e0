#include "duzi/designs/pieces/SolarisSun.h"
#include "duzi/designs/pieces/SolarisSunlitFace.h"

#include "base/HexColour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

const RadialGradient& bodyGradient(const Layer& sun)
{
    const GroupLayer& disc = *sun.group()->children.at(2).group();
    return std::get<RadialGradient>(*std::get<ShapeLayer>(disc.children.at(0).node).fill);
}

double coronaBlur(const Layer& sun) { return sun.group()->children.at(0).group()->blurRadius; }

TEST(SolarisSun, PhaseBreathesAndFlaresOncePerPeriod)
{
    const SolarisSunPhase rest = solarisSunPhase(0);
    EXPECT_DOUBLE_EQ(rest.breathe, 0.5);
    EXPECT_NEAR(rest.flare, 0.0000574, 0.0000005); // practically no flare at a period's start
    EXPECT_NEAR(solarisSunPhase(3.25).flare, 1, 1e-12);
    EXPECT_NEAR(solarisSunPhase(3.25 + 6.5 * 40).flare, 1, 1e-9);
    EXPECT_NEAR(solarisSunPhase(std::numbers::pi / 1.6).breathe, 1, 1e-12);
    EXPECT_DOUBLE_EQ(solarisSunPhase(NAN).breathe, 0.5);
}

TEST(SolarisSun, StillSunIsDrawnAsAtTimeZeroAndAsksForNoFrames)
{
    const SolarisSun moving{80, 2, true, true, "#D9923A", "#FFB347"};
    SolarisSun still = moving;
    still.animated = false;
    DuziDesignFrame frame;
    frame.environment.date = 3.25; // the flare's peak

    const DuziDesignDrawing flaring = drawSolarisSun(moving, frame);
    EXPECT_EQ(flaring.tickInterval, kSolarisSunInterval);
    EXPECT_EQ(flaring.layer, solarisSunLayer(moving, std::floor(3.25 * 30) / 30));

    const Layer atZero = solarisSunLayer(moving, 0);
    EXPECT_EQ(drawSolarisSun(still, frame).layer, atZero);
    EXPECT_FALSE(drawSolarisSun(still, frame).tickInterval);
    frame.environment.reduceMotion = true;
    EXPECT_EQ(drawSolarisSun(moving, frame).layer, atZero);
    EXPECT_FALSE(drawSolarisSun(moving, frame).tickInterval);

    // The flare brightens the body's middle ring and swells the corona; the dark corona is stronger.
    EXPECT_GT(bodyGradient(flaring.layer).stops[1].colour.green, bodyGradient(atZero).stops[1].colour.green);
    EXPECT_NEAR(coronaBlur(atZero), 80 * (0.16 + 0.06 * 0.5 + 0.13 * 0.0000574), 0.25); // on a half-point grid
    EXPECT_NEAR(flaring.layer.group()->children.at(0).group()->opacity, 0.2 * solarisSunPhase(std::floor(3.25 * 30) / 30).flare + 0.8, 0.002);
}

TEST(SolarisSun, UnreadableSunTextGivesTheFallbackColour)
{
    const Layer sun = solarisSunLayer({80, 1, false, false, "not a colour", "#FFFFFF"}, 0);
    const Rgba fallback = colourFromHex("not a colour");
    const Rgba edge = bodyGradient(sun).stops.back().colour;
    EXPECT_NEAR(edge.red, fallback.red * 0.84, 1e-9);
    EXPECT_NEAR(edge.blue, fallback.blue * 0.84, 1e-9);
    EXPECT_TRUE(solarisSunLayer({0, 1, false, false, "#D9923A", "#FFFFFF"}, 0) == Layer{});
}

// The face's part whose key ends in `suffix` (the face itself or its far sun line), or null.
const GroupLayer* facePart(const Layer& layer, const std::string& suffix)
{
    const GroupLayer* top = layer.group();
    if (!top) return nullptr;
    const auto ends = [&](const GroupLayer& g) {
        return g.key.size() >= suffix.size() && g.key.compare(g.key.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (ends(*top)) return top;
    for (const Layer& child : top->children)
        if (const GroupLayer* g = child.group(); g && ends(*g)) return g;
    return nullptr;
}

// The x where each dash of a sun line starts, and its length, from its strokes' paths and dash patterns.
std::vector<std::pair<double, double>> dashes(const GroupLayer& part)
{
    std::vector<std::pair<double, double>> found;
    for (const Layer& child : part.children) {
        const auto* shape = std::get_if<ShapeLayer>(&child.node);
        if (!shape || !shape->stroke || shape->stroke->dash.size() != 2) continue;
        const double from = shape->path.elements().front().points[0].x;
        const double to = shape->path.elements().back().points[0].x;
        const double on = shape->stroke->dash[0], period = on + shape->stroke->dash[1];
        for (double x = from; x < to - 1e-9; x += period) found.push_back({x, std::min(on, to - x)});
    }
    return found;
}

// A long sun line is drawn in two pictures, the far one past the rings' blur so the face's turned
// picture stays small; together they draw exactly the dashes of one line, and a short line stays whole.
TEST(SolarisSunlitFace, AFarSunLineIsItsOwnPictureWithTheSameDashes)
{
    const double r = 15.75;
    struct Case {
        double orbit;
        double scale;
        bool split;
    } const cases[] = {{200, 1, true}, {200, 2, true}, {60, 1, false}, {90, 2, false}};
    for (const Case& c : cases) {
        SolarisSunlitFace face;
        face.radius = r;
        face.scale = c.scale;
        face.colour = {1, 0.7, 0.3, 1};
        face.strength = 1;
        face.orbit = c.orbit;
        face.sunRadius = 30;
        const Layer drawn = solarisSunlitFaceLayer(face, 1);
        const GroupLayer* near = facePart(drawn, "|line"); // the line's near part, under the rings
        ASSERT_NE(near, nullptr);
        const GroupLayer* far = facePart(drawn, "|farLine");
        ASSERT_EQ(far != nullptr, c.split) << c.orbit << " " << c.scale;
        std::vector<std::pair<double, double>> all = dashes(*near);
        if (far) {
            const std::vector<std::pair<double, double>> beyond = dashes(*far);
            ASSERT_FALSE(beyond.empty());
            // Past the blurred ring's reach (its radius 8, half its width 2.5 and three blurs of 4.5).
            EXPECT_GE(beyond.front().first - r, (8 + 2.5 + 3 * 4.5) * c.scale);
            all.insert(all.end(), beyond.begin(), beyond.end());
        }
        const auto span = solarisSunLineSpan(face);
        ASSERT_TRUE(span.has_value());
        // One line's dashes: every 7 × scale from its start, 2 × scale long (the last perhaps cut short).
        ASSERT_FALSE(all.empty());
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_NEAR(all[i].first, r + span->from + 7 * c.scale * static_cast<double>(i), 1e-9) << i;
            EXPECT_NEAR(all[i].second, std::min(2 * c.scale, r + span->to - all[i].first), 1e-9) << i;
        }
        EXPECT_GT(all.back().first + 7 * c.scale, r + span->to);
    }
}

TEST(SolarisSunlitFace, SunLineRunsToTheSunsEdgeOrIsAStub)
{
    struct Case {
        std::optional<double> orbit;
        std::optional<double> reach;
        double sunRadius;
        std::optional<std::pair<double, double>> span;
    };
    const double r = 15.75;
    const Case cases[] = {
        {100.0, std::nullopt, 30, std::pair{r + 6, 70.0}},       // to the sun's edge (scale 2)
        {40.0, std::nullopt, 30, std::pair{r + 6, r + 12}},      // sun too near: the fixed 3·scale stub
        {std::nullopt, 90.0, 30, std::pair{r + 6, 60.0}},        // reach stands in for a missing orbit
        {std::nullopt, std::nullopt, 30, std::nullopt},          // no distance: no line
        {0.0, 90.0, 30, std::nullopt},                           // a distance of 0: no line
    };
    for (const Case& c : cases) {
        SolarisSunlitFace face;
        face.radius = r;
        face.scale = 2;
        face.orbit = c.orbit;
        face.reach = c.reach;
        face.sunRadius = c.sunRadius;
        const auto span = solarisSunLineSpan(face);
        ASSERT_EQ(span.has_value(), c.span.has_value());
        if (span) {
            EXPECT_DOUBLE_EQ(span->from, c.span->first);
            EXPECT_DOUBLE_EQ(span->to, c.span->second);
        }
    }
}

// The face turns its line and lit side to the sun about the moon's centre; the rings, circles about that
// centre, stay unturned whatever the facing, so their kept picture is only moved. The parts keep pictures
// of their own, drawn in order: line, rings, lit side, far line.
TEST(SolarisSunlitFace, TurnsAllButItsRingsToTheSun)
{
    SolarisSunlitFace face;
    face.radius = 15.75;
    face.scale = 2;
    face.colour = {1, 0.7, 0.3, 1};
    face.strength = 1;
    face.orbit = 200;
    face.sunRadius = 30;
    face.identity = "moon-2";
    const double turns[] = {0, 0.6, -2.5, NAN};
    for (const double turn : turns) {
        face.facing = turn;
        const Layer drawn = solarisSunlitFaceLayer(face, 1);
        const std::vector<std::string> order{"|line", "|rings", "|still", "|farLine"};
        ASSERT_EQ(drawn.group()->children.size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const GroupLayer& part = *drawn.group()->children[i].group();
            ASSERT_TRUE(part.key.ends_with(order[i])) << part.key;
            const Vec2 centre = part.transform.map({15.75, 15.75});
            EXPECT_NEAR(centre.x, 15.75, 1e-9);
            EXPECT_NEAR(centre.y, 15.75, 1e-9);
            const Vec2 east = part.transform.map({25.75, 15.75});
            const double angle = order[i] == "|rings" || !std::isfinite(turn) ? 0 : turn;
            EXPECT_NEAR(east.x, 15.75 + 10 * std::cos(angle), 1e-9) << order[i] << " " << turn;
            EXPECT_NEAR(east.y, 15.75 + 10 * std::sin(angle), 1e-9) << order[i] << " " << turn;
        }
    }
}

TEST(SolarisSunlitFace, ReflectionIsACrescentOnTheSunSide)
{
    const Vec2 c{0, 0};
    const Path crescent = solarisReflectionPath(c, 10, 55, 2.4);
    EXPECT_TRUE(crescent.contains({9.9, 0}));
    EXPECT_TRUE(crescent.contains({10 - 2.3, 0}));
    EXPECT_FALSE(crescent.contains({10 - 2.6, 0})); // as thick as T in its middle
    EXPECT_FALSE(crescent.contains({-9.5, 0}));
    EXPECT_FALSE(crescent.contains({5, 7.9}));   // tapers to nothing at the tips

    // A thickness that would reach past the chord is floored at g = 0.5: the inner edge's apex stands
    // at x0 + 0.5, never on a degenerate circle.
    const Path floored = solarisReflectionPath(c, 10, 20, 3);
    ASSERT_FALSE(floored.isEmpty());
    const double x0 = 10 * std::cos(20 * std::numbers::pi / 180);
    for (const PathElement& e : floored.elements())
        for (const Vec2& p : e.points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(floored.contains({x0 + 0.55, 0}));
    EXPECT_FALSE(floored.contains({x0 + 0.3, 0}));
}

TEST(SolarisSunlitFace, FadesWithLitOverHalfASecondWhileTheRingsGrow)
{
    DuziDesignStore store;
    DuziDesignFrame frame;
    frame.store = &store;
    SolarisSunlitFace face;
    face.radius = 15.75;
    face.scale = 1;
    face.colour = {1, 0.7, 0.3, 1};
    face.strength = 0.8;
    face.orbit = 90;
    face.sunRadius = 30;
    face.identity = "moon-1";

    frame.environment.time = 10;
    EXPECT_TRUE(drawSolarisSunlitFace(face, frame).layer == Layer{}); // unlit: nothing
    face.lit = true;
    const DuziDesignDrawing start = drawSolarisSunlitFace(face, frame);
    EXPECT_TRUE(start.animating);
    frame.environment.time = 10.25;
    const DuziDesignDrawing middle = drawSolarisSunlitFace(face, frame);
    const GroupLayer* fading = facePart(middle.layer, "|still");
    ASSERT_NE(fading, nullptr);
    EXPECT_NEAR(fading->opacity, 0.4, 0.01); // half way on an ease-in-out
    const GroupLayer* rings = facePart(middle.layer, "|rings");
    ASSERT_NE(rings, nullptr);
    EXPECT_NEAR(rings->transform.a, 0.85, 0.01);
    // Every part fades alike.
    for (const char* part : {"|line", "|rings", "|farLine"}) EXPECT_DOUBLE_EQ(facePart(middle.layer, part)->opacity, fading->opacity) << part;
    frame.environment.time = 10.6;
    const DuziDesignDrawing lit = drawSolarisSunlitFace(face, frame);
    EXPECT_FALSE(lit.animating);
    for (const char* part : {"|line", "|rings", "|still", "|farLine"}) EXPECT_DOUBLE_EQ(facePart(lit.layer, part)->opacity, 0.8) << part;
    EXPECT_DOUBLE_EQ(facePart(lit.layer, "|rings")->transform.a, 1);

    // The lightened colour: 45 % towards white, opaque.
    const Rgba L = solarisLightened({1, 0.6, 0.2, 0.5});
    EXPECT_DOUBLE_EQ(L.red, 1);
    EXPECT_DOUBLE_EQ(L.green, 0.6 + 0.4 * 0.45);
    EXPECT_DOUBLE_EQ(L.blue, 0.2 + 0.8 * 0.45);
    EXPECT_DOUBLE_EQ(L.alpha, 1);
}

} // namespace
