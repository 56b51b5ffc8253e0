/*
 * Checks how the pointer is put on a button of the tour card. Aiming only schedules the placement;
 * when it runs, it asks whether a mouse button is held and which window is active, converts the
 * target's centre to desktop points and moves the pointer through a callback. The bench records
 * each move, so a test aims, runs the clock and counts the warps.
 */
#include "tour/TourGuideCursor.h"

#include "base/FakeScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

struct GuideBench {
    FakeScheduler clock;
    bool held = false;
    std::optional<TourGuideWindow> window = TourGuideWindow{{100, 50}, {1000, 800}};
    std::vector<Vec2> warps;
    // Declared last, so the clock and the state its callbacks read exist before it and outlive it.
    // The final argument is the scale from the target's points to desktop points.
    TourGuideCursor cursor{clock,
                           {[this] { return held; }, [this] { return window; }, [this](Vec2 p) { warps.push_back(p); }},
                           1.12};
};

const Box kNext{300, 400, 100, 40};

TEST(TourGuideCursorTest, PointerLandsOnTheButtonCentreInDesktopPoints)
{
    GuideBench bench;
    bench.cursor.aim(kNext, {0, 0});
    EXPECT_TRUE(bench.warps.empty()) << "placed after the current layout, not inside it";
    bench.clock.runPending();
    ASSERT_EQ(bench.warps.size(), 1u);
    // The button's centre is (350, 420). Scaled by 1.12 and moved by the window's origin (100,
    // 50), it lands at (492, 520.4).
    EXPECT_NEAR(bench.warps[0].x, 100 + 1.12 * 350, 1e-9);
    EXPECT_NEAR(bench.warps[0].y, 50 + 1.12 * 420, 1e-9);
    // The same target again leaves the pointer where the user put it; a new one moves it.
    bench.cursor.aim(kNext, {0, 0});
    bench.clock.runPending();
    EXPECT_EQ(bench.warps.size(), 1u);
    bench.cursor.aim({300, 300, 100, 40}, {0, 0});
    bench.clock.runPending();
    EXPECT_EQ(bench.warps.size(), 2u);
}

TEST(TourGuideCursorTest, HeldButtonDelaysTheMoveUpToEightTimesPointOneSeconds)
{
    GuideBench bench;
    bench.held = true;
    bench.cursor.aim(kNext, {0, 0});
    bench.clock.runPending();
    // Retries come every 0.1 s, so seven have failed by 0.75 s and the eighth, at 0.8 s, falls
    // within the next advance.
    bench.clock.advance(0.75);
    EXPECT_TRUE(bench.warps.empty());
    bench.clock.advance(0.1);
    EXPECT_EQ(bench.warps.size(), 1u) << "moved at the eighth retry although the button is still down";

    GuideBench released;
    released.held = true;
    released.cursor.aim(kNext, {0, 0});
    released.clock.runPending();
    released.clock.advance(0.25);
    // Released between the retries at 0.2 s and 0.3 s, so the one at 0.3 s finds the button up and
    // moves the pointer well before the eighth.
    released.held = false;
    released.clock.advance(0.1);
    EXPECT_EQ(released.warps.size(), 1u);
}

TEST(TourGuideCursorTest, NothingMovesWithoutAWindowOrForADegenerateOrOutsideTarget)
{
    struct Case {
        const char* name;
        bool window;
        Box target;
    };
    // The NaN case matters because every ordered comparison with NaN is false, so a simple range
    // check can let it through. The last target's centre, 1050 across, lies beyond the window's
    // width of 1000 even before scaling.
    const Case cases[] = {
        {"no active window", false, kNext},
        {"one point wide", true, {300, 400, 1, 40}},
        {"not finite", true, {NAN, 400, 100, 40}},
        {"outside the window", true, {1000, 400, 100, 40}},
    };
    for (const Case& c : cases) {
        GuideBench bench;
        if (!c.window) bench.window.reset();
        bench.cursor.aim(c.target, {0, 0});
        bench.clock.runPending();
        EXPECT_TRUE(bench.warps.empty()) << c.name;
        // A refused target must not count as placed.
        EXPECT_EQ(bench.cursor.placed(), std::nullopt) << c.name;
    }
}

TEST(TourGuideCursorTest, QuickSuccessiveAimsAndACancelLeaveOnePlacementOrNone)
{
    GuideBench bench;
    bench.cursor.aim(kNext, {0, 0});
    bench.cursor.aim({300, 300, 100, 40}, {0, 0});
    bench.clock.runPending();
    ASSERT_EQ(bench.warps.size(), 1u);
    // Only the second target counts: its centre height of 320 gives 408.4, where the first would
    // have given 520.4.
    EXPECT_NEAR(bench.warps[0].y, 50 + 1.12 * 320, 1e-9);

    GuideBench cancelled;
    cancelled.cursor.aim(kNext, {0, 0});
    cancelled.cursor.cancel();
    cancelled.clock.runPending();
    EXPECT_TRUE(cancelled.warps.empty());
}

} // namespace
} // namespace vorn
