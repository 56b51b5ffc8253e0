#include "duzi/designs/pieces/DuziConsoleHalo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vorn;

namespace {

TEST(DuziConsoleHalo, PulseRisesToItsPeakAndRestsAtOneAtTheTurn)
{
    struct Case {
        double t;
        double offset;
        double pulse;
    } const cases[] = {
        {0, 0, 0},
        {0.28 * 5.2, 0, 1.125},          // c² = 0.75 on the way up
        {0.42 * 5.2, 0, 1},              // the turn
        {(0.42 + 0.58 / 3) * 5.2, 0, 1.125}, // c² = 0.75 again on the way down
        {5.2 * 7, 0, 0},                 // every period starts from nothing
        {0.07 * 5.2, 0.07, 0},           // a lag of 0.07 starts 0.364 s later
        {0, 0.15, std::pow(std::cos((0.85 - 0.42) / 0.58 * std::numbers::pi / 2), 2) *
                      (3 - 2 * std::pow(std::cos((0.85 - 0.42) / 0.58 * std::numbers::pi / 2), 2))},
    };
    for (const Case& c : cases) EXPECT_NEAR(consolePulse(c.t, c.offset), c.pulse, 1e-9) << c.t << " " << c.offset;
    EXPECT_DOUBLE_EQ(consolePulse(NAN, 0), 0);
}

TEST(DuziConsoleHalo, LitRingsHoldTheirBrightValues)
{
    for (const double t : {0.0, 1.3, 4.0}) {
        const DuziConsoleRings lit = consoleHaloRings(t, 2, 1);
        EXPECT_NEAR(lit.outer.opacity, 0.3, 1e-12);
        EXPECT_NEAR(lit.middle.opacity, 0.5, 1e-12);
        EXPECT_NEAR(lit.inner.opacity, 0.85, 1e-12);
        EXPECT_NEAR(lit.outer.scale, 1.08, 1e-12);
        EXPECT_NEAR(lit.middle.scale, 1.04, 1e-12);
        EXPECT_DOUBLE_EQ(lit.inner.scale, 1);
        EXPECT_NEAR(lit.inner.blur, 12, 1e-12);
    }
    const DuziConsoleRings rest = consoleHaloRings(0, 2, 0);
    EXPECT_NEAR(rest.inner.opacity, 0.38, 1e-12);
    EXPECT_NEAR(rest.inner.blur, 14, 1e-12);
    EXPECT_DOUBLE_EQ(rest.outer.lineWidth, 40);
    EXPECT_DOUBLE_EQ(rest.outer.blur, 48);
    EXPECT_DOUBLE_EQ(rest.middle.lineWidth, 24);
    EXPECT_DOUBLE_EQ(rest.inner.lineWidth, 14);
}

TEST(DuziConsoleHalo, FramesFollowReduceMotionHidingAndTheLitSpring)
{
    DuziConsoleHalo halo{120, 2, {0.3, 1, 0.6, 1}, false, "hub"};
    DuziDesignStore store;
    DuziDesignFrame frame{{}, &store};
    frame.environment.date = 1.456; // near a pulse's peak
    frame.environment.time = 1;
    // The outer two rings kept together, then the inner ring over them.
    const auto outer = [](const DuziDesignDrawing& d) { return *d.layer.group()->children[0].group()->children[0].group(); };
    const auto inner = [](const DuziDesignDrawing& d) { return *d.layer.group()->children[1].group(); };

    const DuziDesignDrawing pulsing = drawDuziConsoleHalo(halo, frame);
    EXPECT_EQ(pulsing.tickInterval, kConsoleHaloInterval);
    EXPECT_GT(inner(pulsing).opacity, 0.7);

    frame.environment.reduceMotion = true; // still, as at t = 0
    const DuziDesignDrawing still = drawDuziConsoleHalo(halo, frame);
    EXPECT_FALSE(still.tickInterval);
    EXPECT_NEAR(inner(still).opacity, 0.38, 1e-12);
    EXPECT_NEAR(inner(still).blurRadius, 14, 1e-12);
    frame.environment.reduceMotion = false;
    frame.environment.duziPreviewHidden = true;
    EXPECT_FALSE(drawDuziConsoleHalo(halo, frame).tickInterval);
    frame.environment.duziPreviewHidden = false;

    // Lit: the rings spring to their bright values, then hold still.
    halo.lit = true;
    EXPECT_TRUE(drawDuziConsoleHalo(halo, frame).animating);
    frame.environment.time = 4;
    const DuziDesignDrawing lit = drawDuziConsoleHalo(halo, frame);
    EXPECT_FALSE(lit.animating);
    EXPECT_FALSE(lit.tickInterval);
    EXPECT_NEAR(outer(lit).opacity, 0.3, 1e-9);
    EXPECT_NEAR(outer(lit).transform.a, 1.08, 1e-9);
    // Every ring is one raster; the inner one's blur moves on a quarter-point grid, so it is drawn
    // again only a few times a pulse.
    EXPECT_FALSE(outer(lit).key.empty());
    for (const double t : {0.3, 0.9, 1.7, 3.3}) {
        const double blur = consoleHaloRings(t, 1.5, 0).inner.blur;
        EXPECT_DOUBLE_EQ(blur * 4, std::round(blur * 4)) << t;
        EXPECT_NEAR(blur, (7 - 1.5 * consolePulse(t, 0)) * 1.5, 0.125) << t;
    }
}

} // namespace

// Resting, over a whole pulse at 30 ticks a second, the wide picture of the outer two rings is drawn
// again only when their stepped pulse moves, and the inner ring's only when its blur does; its fade
// alone is composited.
TEST(DuziConsoleHalo, ARestingPulseDrawsItsPicturesAgainOnAFewTicksOnly)
{
    const DuziConsoleHalo halo{120, 1.5, {0.3, 1, 0.6, 1}, false, "hub"};
    const int ticks = static_cast<int>(std::lround(kConsolePulsePeriod / kConsoleHaloInterval));
    int outerTwo = 0;
    int inner = 0;
    int faded = 0;
    Layer before = consoleHaloLayer(halo, consoleHaloRings(0, 1.5, 0));
    for (int i = 1; i <= ticks; ++i) {
        const Layer now = consoleHaloLayer(halo, consoleHaloRings(i * kConsoleHaloInterval, 1.5, 0));
        const auto piece = [](const Layer& l, int k) { return *l.group()->children[static_cast<std::size_t>(k)].group(); };
        outerTwo += !piece(before, 0).sameContent(piece(now, 0));
        inner += !piece(before, 1).sameContent(piece(now, 1));
        faded += piece(before, 1).opacity != piece(now, 1).opacity;
        before = now;
    }
    EXPECT_LE(outerTwo, 60) << "of " << ticks << " ticks";
    EXPECT_GE(outerTwo, 20); // it does pulse
    EXPECT_LE(inner, 24);
    EXPECT_GT(faded, ticks / 2);
}

// The halo's pictures hold within a tick: nothing in them changes, not even while the lit spring
// moves, so a 120 Hz view only composites them between ticks.
TEST(DuziConsoleHalo, PictureChangesOnlyFromOneTickToTheNext)
{
    DuziConsoleHalo halo{120, 2, {0.3, 1, 0.6, 1}, false, "hub"};
    DuziDesignStore store;
    DuziDesignFrame frame{{}, &store};
    const auto at = [&](double t) {
        frame.environment.date = t;
        frame.environment.time = t;
        return drawDuziConsoleHalo(halo, frame);
    };
    at(0.9);
    halo.lit = true; // the spring starts and runs for well over the frames below
    at(1.0);
    const DuziDesignDrawing first = at(1.0 + 0.1 / 120);
    ASSERT_TRUE(first.animating);
    for (const Layer& piece : first.layer.group()->children) EXPECT_FALSE(piece.group()->key.empty());
    for (int frameIndex = 1; frameIndex < 8; ++frameIndex) {
        const double t = 1.0 + (frameIndex + 0.1) / 120;
        const DuziDesignDrawing drawn = at(t);
        const bool sameTick = std::floor(t / kConsoleHaloInterval) == std::floor(1.0 / kConsoleHaloInterval);
        EXPECT_EQ(drawn.layer == first.layer, sameTick) << t;
    }
}
