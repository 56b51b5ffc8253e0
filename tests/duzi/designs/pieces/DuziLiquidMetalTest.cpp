#include "duzi/designs/pieces/DuziLiquidMetal.h"
#include "duzi/designs/pieces/DuziMetalEdgeLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

DuziMetalEdge edge(bool filled = false)
{
    DuziMetalEdge e;
    e.shape = Path::circle({50, 50}, 40);
    e.canvas = 100;
    e.fieldSize = 55;
    e.width = 1.1;
    e.filled = filled;
    e.roundJoins = true;
    e.exposure = 1.25f;
    e.fringeAmount = 0.5f;
    return e;
}

// The field of an edge on a canvas of `canvas` points, its field over 0.55 of it, with `fringe`.
DuziLiquidMetalField fieldOn(double canvas, float fringe)
{
    DuziMetalEdge e = edge();
    e.canvas = canvas;
    e.fieldSize = 0.55 * canvas;
    e.fringeAmount = fringe;
    return DuziLiquidMetalField(duziMetalEdgeArguments(e, 0));
}

DuziDesignEnvironment at(double mediaTime)
{
    DuziDesignEnvironment e;
    e.mediaTime = mediaTime;
    return e;
}

TEST(DuziLiquidMetal, OpacityIsCoverageExposureClampsAndTimeMovesOnlyTheField)
{
    DuziLiquidMetalArguments a = duziMetalEdgeArguments(edge(), 0);
    double spread = 0;
    for (int i = 0; i < 200; ++i) {
        const Vec2 p{3.0 + i * 0.47, 7.0 + i * 0.31};
        for (double coverage : {0.0, 0.25, 1.0}) {
            const Rgba c = duziLiquidMetal(p, coverage, a);
            EXPECT_DOUBLE_EQ(c.alpha, coverage);
            for (double v : {c.red, c.green, c.blue}) {
                EXPECT_GE(v, 0);
                EXPECT_LE(v, 1);
            }
        }
        const Rgba c = duziLiquidMetal(p, 1, a);
        spread = std::max(spread, std::abs(c.red - c.blue));
    }
    EXPECT_GT(spread, 0.05); // the fringe pulls red and blue apart

    // Without a fringe every pixel is grey; a huge exposure saturates at white, zero gives black.
    DuziMetalEdge plain = edge();
    plain.fringeAmount = 0;
    plain.exposure = 100;
    const DuziLiquidMetalArguments g = duziMetalEdgeArguments(plain, 0);
    for (int i = 0; i < 50; ++i) {
        const Rgba c = duziLiquidMetal({i * 1.9, i * 0.7}, 1, g);
        EXPECT_DOUBLE_EQ(c.red, c.blue);
        EXPECT_DOUBLE_EQ(c.red, c.green);
    }
    plain.exposure = 0;
    EXPECT_EQ(duziLiquidMetal({10, 10}, 1, duziMetalEdgeArguments(plain, 0)), (Rgba{0, 0, 0, 1}));

    // Time changes the field, not the pixel's frame: the colours at t and t + 1 differ somewhere.
    const DuziLiquidMetalArguments later = duziMetalEdgeArguments(edge(), 1);
    int moved = 0;
    for (int i = 0; i < 50; ++i)
        if (duziLiquidMetal({i * 2.0, 50}, 1, a) != duziLiquidMetal({i * 2.0, 50}, 1, later)) ++moved;
    EXPECT_GT(moved, 25);
    // Non-finite input is clear, not NaN colour.
    EXPECT_EQ(duziLiquidMetal({NAN, 1}, 1, a).alpha, 0);
}

// The field an edge's raster runs (one table lookup for all three bands, the noise without divisions)
// draws the colours of the function as written: within a twentieth of an 8-bit step, over edges of
// several sizes, fringes and exposures, at times from the start to hours into a session.
TEST(DuziLiquidMetal, FieldDrawsTheFunctionsColours)
{
    struct Case {
        double canvas, field, exposure, fringe;
    };
    const Case cases[] = {{100, 55, 1.25, 0.5}, {520, 286, 1.25, 0.5}, {92, 50.6, 1.0, 0}, {36, 20, 2.0, 1.5}, {1040, 200, 0.6, 0.9}};
    double worst = 0;
    for (const Case& k : cases) {
        DuziMetalEdge e = edge();
        e.canvas = k.canvas;
        e.fieldSize = k.field;
        e.exposure = static_cast<float>(k.exposure);
        e.fringeAmount = static_cast<float>(k.fringe);
        for (const float t : {0.0f, 0.37f, 5.5f, 791.0f, 15840.0f}) {
            const DuziLiquidMetalArguments a = duziMetalEdgeArguments(e, t);
            const DuziLiquidMetalField field(a);
            for (int i = 0; i < 400; ++i) {
                const Vec2 p{std::fmod(i * 7.31, k.canvas), std::fmod(i * 3.17 + 0.5, k.canvas)};
                const double coverage = (i % 5 + 1) / 5.0;
                const Rgba direct = duziLiquidMetal(p, coverage, a);
                const Rgba fast = field.at(p, coverage, t);
                EXPECT_EQ(fast.alpha, direct.alpha);
                worst = std::max({worst, std::abs(fast.red - direct.red), std::abs(fast.green - direct.green),
                                  std::abs(fast.blue - direct.blue)});
            }
        }
    }
    // A frame wider than it is tall: each axis is scaled by its own side.
    DuziLiquidMetalArguments wide = duziMetalEdgeArguments(edge(), 2.5f);
    wide.a0 = {300, 120};
    const DuziLiquidMetalField wideField(wide);
    for (int i = 0; i < 400; ++i) {
        const Vec2 p{std::fmod(i * 7.31, 300.0), std::fmod(i * 3.17 + 0.5, 120.0)};
        const Rgba direct = duziLiquidMetal(p, 1, wide);
        const Rgba fast = wideField.at(p, 1, 2.5);
        worst = std::max({worst, std::abs(fast.red - direct.red), std::abs(fast.green - direct.green),
                          std::abs(fast.blue - direct.blue)});
    }
    EXPECT_LT(worst * 255, 0.05);
    // Clear where nothing covers or the point is not a number, as the function is.
    const DuziLiquidMetalField field(duziMetalEdgeArguments(edge(), 0));
    EXPECT_EQ(field.at({10, 10}, 0, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(field.at({NAN, 10}, 1, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(field.at({10, 10}, NAN, 0).alpha, 0);
}

// A raster asks for its pixels along rows, keeping the row's terms between calls: the colours must be
// the very ones asked one at a time, whether the walk stays on a row, moves to the next, comes back to
// an earlier one, goes right to left across lattice cells, changes time mid-row, or leaves the range
// where the lattice index fits an int (and comes back).
TEST(DuziLiquidMetal, RowKeptBetweenCallsGivesTheSameColours)
{
    struct Walk {
        const char* name;
        Vec2 start;
        double stepX;
        int length;
        double time;
    };
    const Walk walks[] = {
        {"a row of a ring", {4.25, 130.75}, 0.5, 500, 0.37},     {"the next row", {4.25, 131.25}, 0.5, 500, 0.37},
        {"back to the first", {200.25, 130.75}, 0.5, 40, 0.37},  {"right to left", {300.75, 131.25}, -0.5, 400, 0.37},
        {"a later tick", {4.25, 130.75}, 0.5, 300, 5.5},          {"hours in", {4.25, 130.75}, 0.5, 300, 15840},
        {"negative lattice", {-900.25, -77.75}, 0.75, 300, 2},   {"beyond an int", {1e11, 20.25}, 1e9, 20, 1},
        {"back inside", {10.25, 20.25}, 0.5, 20, 1},             {"far row", {10.25, 3e12}, 0.5, 20, 1},
        {"not a number", {NAN, 20.25}, 0.5, 3, 1},               {"no coverage", {10.25, 20.25}, 0.5, 3, 1},
    };
    for (const auto& [canvas, fringe] : {std::pair{520.0, 0.5f}, std::pair{92.0, 0.0f}}) {
        const DuziLiquidMetalField field = fieldOn(canvas, fringe);
        DuziLiquidMetalRow row;
        for (const Walk& w : walks)
            for (int i = 0; i < w.length; ++i) {
                const Vec2 p{w.start.x + i * w.stepX, w.start.y};
                const double coverage = std::string(w.name) == "no coverage" ? 0.0 : (i % 4 + 1) / 4.0;
                const Rgba kept = field.at(p, coverage, w.time, row);
                const Rgba alone = field.at(p, coverage, w.time);
                ASSERT_EQ(kept, alone) << w.name << " pixel " << i << " canvas " << canvas;
            }
    }
}

// A run asked for at once: each colour must be the very one asked alone for the pixel's centre and
// coverage byte, over runs along a ring's row, right to left, across lattice cells at a later tick,
// far out and beyond where the lattice index fits an int, from a point that is not a number, with clear
// and partial coverage, and with no pixels at all (nothing written).
TEST(DuziLiquidMetal, RunAskedAtOnceGivesEachPixelsColour)
{
    struct Run {
        const char* name;
        Vec2 first;
        double step;
        int count;
        double time;
    };
    const Run runs[] = {
        {"a row of a ring", {4.25, 130.75}, 0.5, 500, 0.37}, {"right to left", {300.75, 131.25}, -0.5, 400, 0.37},
        {"hours in", {4.25, 130.75}, 0.5, 300, 15840},     {"negative lattice", {-900.25, -77.75}, 0.75, 300, 2},
        {"beyond an int", {1e11, 20.25}, 1e9, 20, 1},       {"far row", {10.25, 3e12}, 0.5, 20, 1},
        {"not a number", {NAN, 20.25}, 0.5, 3, 1},          {"no pixels", {10.25, 20.25}, 0.5, 0, 1},
    };
    for (const auto& [canvas, fringe] : {std::pair{520.0, 0.5f}, std::pair{92.0, 0.0f}}) {
        const DuziLiquidMetalField field = fieldOn(canvas, fringe);
        for (const Run& r : runs) {
            std::vector<std::uint8_t> coverage(static_cast<std::size_t>(r.count));
            for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = static_cast<std::uint8_t>(i % 7 == 3 ? 0 : (i * 37) % 256);
            const Rgba untouched{0.25, 0.5, 0.75, 0.125};
            std::vector<Rgba> colours(coverage.size() + 1, untouched);
            field.atRow(r.first, r.step, coverage.data(), r.count, r.time, colours.data());
            for (int i = 0; i < r.count; ++i) {
                const Rgba alone = field.at(Vec2{r.first.x + i * r.step, r.first.y}, coverage[static_cast<std::size_t>(i)] / 255.0, r.time);
                ASSERT_EQ(colours[static_cast<std::size_t>(i)], alone) << r.name << " pixel " << i << " canvas " << canvas;
            }
            EXPECT_EQ(colours.back(), untouched) << r.name << ": nothing written past the run";
        }
    }
}

// Input at the edges: coverage outside 0 … 1 or not a number, points and times far out (years into a
// session, or beyond where the lattice index fits an int), and exposures that push every channel past
// its ends. The field gives what the function gives.
TEST(DuziLiquidMetal, FieldMatchesTheFunctionAtTheEdgesOfItsInput)
{
    struct Case {
        Vec2 point;
        double coverage;
        float time;
        float exposure;
    };
    const double inf = INFINITY;
    const Case cases[] = {
        {{30, 70}, 1.7, 0, 1.25f},        {{30, 70}, -0.2, 0, 1.25f},       {{30, 70}, inf, 0, 1.25f},
        {{30, 70}, -inf, 0, 1.25f},       {{30, 70}, NAN, 0, 1.25f},        {{30, 70}, 1e-9, 0, 1.25f},
        {{-3e3, 8e4}, 0.5, 3.3f, 1.25f},  {{2e11, -7e12}, 1, 1, 1.25f},     {{1e300, 5}, 1, 1, 1.25f},
        {{30, 70}, 1, 2.5e7f, 1.25f},     {{30, 70}, 1, 3e10f, 1.25f},      {{30, 70}, 1, -4.5e4f, 1.25f},
        {{30, 70}, 1, 9.0f, 40.0f},       {{30, 70}, 1, 9.0f, -2.0f},       {{30, 70}, 1, 9.0f, INFINITY},
        {{inf, 70}, 1, 0, 1.25f},         {{30, NAN}, 1, 0, 1.25f},         {{64, 36}, 0.75, 791, 0.0f},
    };
    for (const Case& k : cases) {
        DuziMetalEdge e = edge();
        e.exposure = k.exposure;
        const DuziLiquidMetalArguments a = duziMetalEdgeArguments(e, k.time);
        const Rgba direct = duziLiquidMetal(k.point, k.coverage, a);
        const Rgba fast = DuziLiquidMetalField(a).at(k.point, k.coverage, k.time);
        SCOPED_TRACE(testing::Message() << k.point.x << ", " << k.point.y << " coverage " << k.coverage << " time " << k.time
                                        << " exposure " << k.exposure);
        EXPECT_EQ(fast.alpha, direct.alpha);
        EXPECT_NEAR(fast.red, direct.red, 0.05 / 255);
        EXPECT_NEAR(fast.green, direct.green, 0.05 / 255);
        EXPECT_NEAR(fast.blue, direct.blue, 0.05 / 255);
    }
    // Reference colours that are not finite or lie outside 0 … 1: a channel that is not a number is
    // black, one pushed past its ends is clamped, and the other channels keep their bands.
    const std::pair<Rgba, Rgba> references[] = {{{NAN, 0, 0, 1}, {1, 1, 1, 1}},  {{0, 0, 0, 1}, {1, inf, 1, 1}},
                                                {{0, 0, -inf, 1}, {1, 1, 0.5, 1}}, {{-0.5, 0.2, 0, 1}, {1.8, 0.9, 3, 1}},
                                                {{0.3, 0.3, 0.3, 1}, {0.3, 0.3, 0.3, 1}}};
    for (const auto& [dark, light] : references) {
        DuziLiquidMetalArguments a = duziMetalEdgeArguments(edge(), 4.5f);
        a.a2 = dark;
        a.a3 = light;
        const DuziLiquidMetalField field(a);
        for (int i = 0; i < 200; ++i) {
            const Vec2 p{std::fmod(i * 7.31, 100.0), std::fmod(i * 3.17 + 0.5, 100.0)};
            const Rgba direct = duziLiquidMetal(p, 1, a);
            const Rgba fast = field.at(p, 1, 4.5);
            SCOPED_TRACE(testing::Message() << "dark " << dark.red << " " << dark.green << " " << dark.blue << ", light " << light.red
                                            << " " << light.green << " " << light.blue << ", point " << i);
            EXPECT_NEAR(fast.red, direct.red, 0.05 / 255);
            EXPECT_NEAR(fast.green, direct.green, 0.05 / 255);
            EXPECT_NEAR(fast.blue, direct.blue, 0.05 / 255);
        }
    }
}

TEST(DuziLiquidMetal, NoiseIsPeriodicAndBounded)
{
    for (double x : {0.013, 0.5, 0.731})
        for (double y : {0.2, 0.77}) {
            const double n = duziMetalNoise(x, y);
            EXPECT_GE(n, 0);
            EXPECT_LE(n, 1);
            EXPECT_NEAR(n, duziMetalNoise(x + 64, y - 128), 1e-9);
        }
}

TEST(DuziMetalEdge, ArgumentsInOrderWithSizesBelowOneCountingAsOne)
{
    const DuziLiquidMetalArguments a = duziMetalEdgeArguments(edge(), 0.5f);
    EXPECT_EQ(a.a0, (Vec2{100, 100}));
    EXPECT_FLOAT_EQ(a.a1, 0.5f);
    EXPECT_FLOAT_EQ(a.a6, 0.15f);
    EXPECT_FLOAT_EQ(a.a7, 0.15f);
    EXPECT_FLOAT_EQ(a.a10, 45);
    EXPECT_FLOAT_EQ(a.a11, 8 * 0.55f);
    EXPECT_FLOAT_EQ(a.a12, 0.055f);
    EXPECT_FLOAT_EQ(a.a13, -0.055f);
    EXPECT_FLOAT_EQ(a.a14, 1.25f);
    DuziMetalEdge tiny = edge();
    tiny.canvas = 0.25;
    tiny.fieldSize = 0.1;
    EXPECT_FLOAT_EQ(duziMetalEdgeArguments(tiny, 0).a11, 8); // k = 1 / 1
    tiny.canvas = 4;
    EXPECT_FLOAT_EQ(duziMetalEdgeArguments(tiny, 0).a11, 2); // k = 1 / 4
}

TEST(DuziMetalEdge, ClockFrozenPausedAndTicking)
{
    DuziMetalClock clock;
    DuziMetalEdge frozen = edge();
    frozen.frozen = true;
    const DuziDesignDrawing still = duziMetalEdgeDrawing(frozen, at(5), clock);
    const auto& function = std::get<ColorFunctionLayer>(still.layer.group()->children.at(0).node);
    EXPECT_EQ(function.time, 0);
    EXPECT_FALSE(still.tickInterval.has_value()); // never redrawn

    // The epoch is the first animated frame; time runs 0.22 a second from there.
    const DuziDesignDrawing first = duziMetalEdgeDrawing(edge(), at(10), clock);
    EXPECT_EQ(std::get<ColorFunctionLayer>(first.layer.group()->children.at(0).node).time, 0);
    EXPECT_NEAR(*first.tickInterval, 1.0 / 30, 1e-12);
    const DuziDesignDrawing later = duziMetalEdgeDrawing(edge(), at(12), clock);
    EXPECT_NEAR(std::get<ColorFunctionLayer>(later.layer.group()->children.at(0).node).time, 0.44, 1e-6);

    // Between ticks the time holds, so frames drawn faster for something else draw the same metal.
    const auto timeAt = [&](double mediaTime) {
        return std::get<ColorFunctionLayer>(duziMetalEdgeDrawing(edge(), at(mediaTime), clock).layer.group()->children.at(0).node).time;
    };
    EXPECT_EQ(timeAt(12 + 0.5 / 30), timeAt(12));
    EXPECT_EQ(timeAt(12 + 0.99 / 30), timeAt(12));
    const double lastShown = timeAt(12 + 1.0 / 30);
    EXPECT_NEAR(lastShown, 0.22 * (2 + 1.0 / 30), 1e-6);

    // Paused: the last time stays and no tick is asked for; every frame: interval 0.
    DuziDesignEnvironment paused = at(20);
    paused.metalPaused = true;
    const DuziDesignDrawing held = duziMetalEdgeDrawing(edge(), paused, clock);
    EXPECT_NEAR(std::get<ColorFunctionLayer>(held.layer.group()->children.at(0).node).time, lastShown, 1e-6);
    EXPECT_FALSE(held.tickInterval.has_value());
    DuziDesignEnvironment hidden = at(21);
    hidden.duziPreviewHidden = true;
    EXPECT_FALSE(duziMetalEdgeDrawing(edge(), hidden, clock).tickInterval.has_value());
    DuziDesignEnvironment everyFrame = at(22);
    everyFrame.metalInterval.reset();
    EXPECT_EQ(duziMetalEdgeDrawing(edge(), everyFrame, clock).tickInterval, 0.0);
    // Without ticks the time follows every frame.
    everyFrame.mediaTime = 22.004;
    EXPECT_NEAR(std::get<ColorFunctionLayer>(duziMetalEdgeDrawing(edge(), everyFrame, clock).layer.group()->children.at(0).node).time,
                0.22 * 12.004, 1e-5);
}

TEST(DuziMetalEdge, FilledIsClippedToTheShapeStrokedKeptToTheCanvas)
{
    DuziMetalClock clock;
    const DuziDesignDrawing filled = duziMetalEdgeDrawing(edge(true), at(0), clock);
    EXPECT_EQ(filled.layer.group()->clip, edge().shape);
    const auto& base = std::get<ColorFunctionLayer>(filled.layer.group()->children.at(0).node);
    // Only the base's bounds (the circle from 10 to 90) are scanned, not the whole canvas.
    EXPECT_LE(base.frame.x, 10);
    EXPECT_GE(base.frame.x, 7);
    EXPECT_GE(base.frame.x + base.frame.width, 90);
    EXPECT_LE(base.frame.width, 86);
    EXPECT_TRUE(std::get<ShapeLayer>(base.coverage->node).fill.has_value());

    DuziMetalEdge wide = edge(false);
    wide.shape = Path::circle({50, 50}, 49);
    wide.width = 4;
    EXPECT_EQ(std::get<ColorFunctionLayer>(duziMetalEdgeDrawing(wide, at(0), clock).layer.group()->children.at(0).node).frame,
              (Box{0, 0, 100, 100})) << "kept to the canvas";
    const DuziDesignDrawing stroked = duziMetalEdgeDrawing(edge(false), at(0), clock);
    // The stroke's frame lies within the canvas (above), so it needs no clip to stay there.
    EXPECT_FALSE(stroked.layer.group()->clip.has_value());
    const auto& line = std::get<ShapeLayer>(std::get<ColorFunctionLayer>(stroked.layer.group()->children.at(0).node).coverage->node);
    ASSERT_TRUE(line.stroke.has_value());
    EXPECT_DOUBLE_EQ(line.stroke->width, 1.1);
    EXPECT_EQ(line.stroke->join, LineJoin::round);
    EXPECT_EQ(line.stroke->cap, LineCap::butt);

    // Edges that differ only in their shape keep pictures of their own, however large their canvas writes.
    for (const double canvas : {100.0, 1e200}) {
        DuziMetalEdge one = edge(), other = edge();
        one.canvas = other.canvas = canvas;
        other.shape = Path::circle({50, 50}, 41);
        const auto function = [&](const DuziMetalEdge& e) {
            return std::get<ColorFunctionLayer>(duziMetalEdgeDrawing(e, at(0), clock).layer.group()->children.at(0).node).key;
        };
        EXPECT_NE(function(one), function(other)) << canvas;
        EXPECT_EQ(function(one), function(one)) << canvas;
    }

    DuziMetalEdge bad = edge();
    bad.canvas = NAN;
    EXPECT_EQ(duziMetalEdgeDrawing(bad, at(0), clock).layer, Layer{});
}

TEST(DuziMetalEdge, EveryInputButTheTimeNamesItsOwnPicture)
{
    // The renderer keeps a colour function's picture under its key: an edge that differs in anything the
    // picture is made from, by however little, must not be handed another edge's picture.
    DuziMetalClock clock;
    const auto keyOf = [&](const DuziMetalEdge& e, double time) {
        return std::get<ColorFunctionLayer>(duziMetalEdgeDrawing(e, at(time), clock).layer.group()->children.at(0).node).key;
    };
    const std::string base = keyOf(edge(), 0);
    const struct {
        const char* name;
        std::function<void(DuziMetalEdge&)> change;
    } changes[] = {
        {"canvas", [](DuziMetalEdge& e) { e.canvas = 100.0001; }},
        {"field size", [](DuziMetalEdge& e) { e.fieldSize = 55.01; }},
        {"exposure", [](DuziMetalEdge& e) { e.exposure = 1.25001f; }},
        {"fringe", [](DuziMetalEdge& e) { e.fringeAmount = 0.50001f; }},
        {"shape", [](DuziMetalEdge& e) { e.shape = Path::circle({50, 50}, 40.01); }},
        {"width", [](DuziMetalEdge& e) { e.width = 1.2; }},
        {"filled", [](DuziMetalEdge& e) { e.filled = true; }},
        {"joins", [](DuziMetalEdge& e) { e.roundJoins = false; }},
    };
    for (const auto& c : changes) {
        DuziMetalEdge changed = edge();
        c.change(changed);
        EXPECT_NE(keyOf(changed, 0), base) << c.name;
    }
    EXPECT_EQ(keyOf(edge(), 3), base) << "the time moves the field, not its key";
}

} // namespace
