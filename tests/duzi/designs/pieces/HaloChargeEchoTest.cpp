#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/HaloChargeEcho.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using namespace vorn;

namespace {

DuziSlotShape seat(double start)
{
    DuziSlotShape s;
    s.kind = DuziSlotShape::Capsule{};
    s.startAngle = start;
    s.endAngle = start + 0.4;
    s.innerRadius = 60;
    s.outerRadius = 100;
    return s;
}

TEST(HaloChargeEcho, EnvelopeRisesFallsAndStops)
{
    struct Case {
        double x, a;
    };
    for (const Case& c : {Case{-0.1, 0}, Case{0, 0}, Case{0.175, 0.5}, Case{0.35, 1}, Case{0.675, 0.5}, Case{1, 0}, Case{1.5, 0}})
        EXPECT_NEAR(haloEchoEnvelope(c.x), c.a, 1e-12) << c.x;

    HaloChargeEcho echo{{{seat(0), 0}}, 260, 2, false, {1, 1, 1, 1}, "e"};
    EXPECT_DOUBLE_EQ(haloEchoLimit(echo), 0.56);
    EXPECT_NE(haloChargeEchoAt(echo, 0.2).layer, Layer{});
    // Fainter than half a level of 256 at the edges of the envelope: no outline, though still ticking.
    const double faint = 0.35 * 0.46 * 0.02; // the envelope's rise at 0.02: smoothstep(0.02) ≈ 0.0012
    EXPECT_EQ(haloChargeEchoAt(echo, faint).layer, Layer{});
    EXPECT_TRUE(haloChargeEchoAt(echo, faint).animating);
    EXPECT_NE(haloChargeEchoAt(echo, 0.35 * 0.46 * 0.05).layer, Layer{}); // ≈ 0.007: shown
    EXPECT_EQ(haloChargeEchoAt(echo, 0.5).layer, Layer{});  // faded after 0.46 s …
    EXPECT_EQ(haloChargeEchoAt(echo, 0.5).tickInterval, 1.0 / 60); // … still ticking …
    EXPECT_EQ(haloChargeEchoAt(echo, 0.57), DuziDesignDrawing{}); // … and stopped after 0.56 s
    echo.seats.push_back({seat(1), 1.2});
    EXPECT_DOUBLE_EQ(haloEchoLimit(echo), 0.7 * 1.2 + 0.56);
    echo.seats.clear();
    EXPECT_DOUBLE_EQ(haloEchoLimit(echo), 0.56);
}

TEST(HaloChargeEcho, OutlinesFlashInTurnAsKeyedRasters)
{
    DuziDesignKit kit;
    DuziDesignStore store;
    double now = 7;
    const HaloChargeEcho echo{{{seat(0), 0.38}, {seat(1), 0.49}}, 260, 2, true, {}, "fan-2"};
    const auto draw = [&] {
        store.beginFrame();
        DuziDesignFrame frame{{}, &store};
        frame.environment.time = now;
        DuziDesignDrawing d = kit.draw(echo, frame);
        store.endFrame(now);
        return d;
    };
    EXPECT_EQ(draw().layer, Layer{}); // nothing lit before the first delay
    now += 0.7 * 0.38 + 0.161;        // the first outline at its peak, the second rising
    const DuziDesignDrawing d = draw();
    ASSERT_EQ(d.layer.group()->children.size(), 2u);
    const GroupLayer& first = *d.layer.group()->children[0].group();
    EXPECT_NEAR(first.opacity, 1, 1e-9);
    EXPECT_FALSE(first.key.empty());
    EXPECT_LT(d.layer.group()->children[1].group()->opacity, 1);
    now += 2;
    EXPECT_EQ(draw(), DuziDesignDrawing{});
}

TEST(HaloChargeEcho, EchoesFromDifferentSeatsShareEachOutlinesRaster)
{
    // Seat B echoes when A is hovered and A when B is: each outline keeps one key whichever seat started
    // the echo and wherever it stands in the list, and different outlines or looks never share one.
    const auto keyOf = [](const HaloChargeEcho& echo, std::size_t i) {
        const DuziDesignDrawing d = haloChargeEchoAt(echo, 5);
        return d.layer.group()->children.at(i).group()->key;
    };
    HaloChargeEcho fromA{{{seat(1), 0}, {seat(2), 0}}, 260, 2, false, {1, 1, 1, 1}, "seat-a"};
    HaloChargeEcho fromC{{{seat(2), 0}, {seat(1), 0}}, 260, 2, false, {1, 1, 1, 1}, "seat-c"};
    const auto at = [&](HaloChargeEcho echo) {
        for (auto& entry : echo.seats) entry.second = 5 / 0.7 - 0.35 * 0.46 / 0.7; // every outline at its peak
        return echo;
    };
    fromA = at(fromA);
    fromC = at(fromC);
    EXPECT_EQ(keyOf(fromA, 0), keyOf(fromC, 1));
    EXPECT_EQ(keyOf(fromA, 1), keyOf(fromC, 0));
    EXPECT_NE(keyOf(fromA, 0), keyOf(fromA, 1));
    HaloChargeEcho glowing = fromA;
    glowing.glow = true;
    EXPECT_NE(keyOf(glowing, 0), keyOf(fromA, 0));
}

// Over a whole echo drawn at 60 frames a second, the stack keeps one piece per outline from its first
// shown frame to its last, so the renderer compares piece with piece: between two frames a piece differs
// only where its outline's shown level (in 256ths, as the painter works it) changed, and a piece that
// differs is that outline at its new level. Dark pieces draw nothing.
TEST(HaloChargeEcho, PiecesStayInPlaceAndChangeOnlyWithTheirShownLevel)
{
    struct Case {
        const char* what;
        std::vector<double> delays;
    };
    const Case cases[] = {
        {"a fan's echo, staggered", {0.38, 0.49, 0.14, 0.6}},
        {"two outlines at once", {0.2, 0.2, 0.9}},
        {"one outline", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HaloChargeEcho echo{{}, 260, 2, false, {1, 1, 1, 1}, "e"};
        for (std::size_t i = 0; i < c.delays.size(); ++i) echo.seats.push_back({seat(0.5 * static_cast<double>(i)), c.delays[i]});
        std::optional<Layer> last;
        int shownFrames = 0;
        for (int frame = 0; frame * (1.0 / 60) <= haloEchoLimit(echo); ++frame) {
            const double t = frame / 60.0;
            const Layer layer = haloChargeEchoAt(echo, t).layer;
            const GroupLayer* stack = layer.group();
            if (!stack || stack->children.empty()) {
                last.reset();
                continue;
            }
            ++shownFrames;
            ASSERT_EQ(stack->children.size(), echo.seats.size()) << "t " << t;
            for (std::size_t i = 0; i < echo.seats.size(); ++i) {
                const double exact = haloEchoEnvelope((t - 0.7 * echo.seats[i].second) / 0.46);
                const GroupLayer& piece = *stack->children[i].group();
                // The painter draws the exact level and the shown one alike: both round to one 256th.
                if (!piece.children.empty())
                    EXPECT_EQ(std::floor(piece.opacity * 256 + 0.5), std::floor(exact * 256 + 0.5)) << "t " << t << ", outline " << i;
                else
                    EXPECT_LT(exact * 256, 0.5) << "an outline that shows is missing, t " << t;
                if (!last) continue;
                const GroupLayer& before = *last->group()->children[i].group();
                if (piece.opacity == before.opacity && (piece.children.empty() == before.children.empty()))
                    EXPECT_EQ(stack->children[i], last->group()->children[i]) << "t " << t << ", outline " << i;
            }
            last = layer;
        }
        EXPECT_GT(shownFrames, 20);
    }
}

} // namespace
