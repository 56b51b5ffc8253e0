/*
 * Runs the modifier frame by frame at a hand-set clock and reads the opacity it leaves; the store,
 * kept across calls, carries a running fade from one frame to the next.
 */
#include "duzi/designs/pieces/DuziDesignKit.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct ArcsRun {
    DuziDesignKit kit;
    DuziDesignStore store;
    double now = 0;
    DuziDesignDrawing apply(const HaloLightWithArcs& m)
    {
        store.beginFrame();
        DuziDesignFrame frame{{}, &store};
        frame.environment.time = now;
        GroupLayer content;
        // Differs from the 0, 0.5 and 1 expected of the fades, so an untouched layer can be told
        // apart.
        content.opacity = 0.4;
        DuziDesignDrawing d = kit.apply(m, {Layer(content), false, std::nullopt}, frame);
        store.endFrame(now);
        return d;
    }
    static double opacity(const DuziDesignDrawing& d) { return d.layer.group()->opacity; }
};

TEST(HaloLightWithArcs, OnlyChangesOfShownAnimateWithTheRightAnimation)
{
    ArcsRun run;
    const HaloLightWithArcs inactive{false, false, false, Animation::linear(1), Animation::linear(1), "arcs"};
    EXPECT_DOUBLE_EQ(ArcsRun::opacity(run.apply(inactive)), 0.4); // untouched, whatever `shown` says

    HaloLightWithArcs m{true, false, false, Animation::linear(1), Animation::linear(0.2), "arcs"};
    EXPECT_DOUBLE_EQ(ArcsRun::opacity(run.apply(m)), 0); // hidden but still there, keeping its layout
    m.shown = true; // arrival: 1 s linear
    // Starts the fade at the current clock, so the next frame falls 0.5 s into it.
    run.apply(m);
    run.now += 0.5;
    const DuziDesignDrawing half = run.apply(m);
    EXPECT_NEAR(ArcsRun::opacity(half), 0.5, 1e-9);
    EXPECT_TRUE(half.animating);
    run.now += 1;
    m.leaving = true;
    m.shown = false; // departure while leaving: 0.2 s
    run.apply(m);
    // Half of 0.2 s gives 0.5; the 1 s arrival would still be at 0.9.
    run.now += 0.1;
    EXPECT_NEAR(ArcsRun::opacity(run.apply(m)), 0.5, 1e-9);
    run.now += 0.2;
    // `leaving` is still true, so the empty departure applies, not the 1 s arrival, which would
    // start at 0.
    m.departure.reset();
    m.shown = true; // no departure animation: immediate
    EXPECT_DOUBLE_EQ(ArcsRun::opacity(run.apply(m)), 1);
}

} // namespace
