// The animated update controls as functions of time and hover: the checking pill's phases, the
// download bar's fill, pulse and band (still under reduced motion), the icon button's turns and tip,
// the pill looks and the disabled opacities.

#include "updates/VornUpdateControlsLook.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

TEST(VornUpdateControlsLook, TheCheckingPillTurnsOnceASecondAndSweepsEveryOnePointTwoFiveSeconds)
{
    struct Case {
        double t, spin, sweep;
    };
    const Case cases[] = {{0, 0, 0}, {0.25, 90, 0.2}, {1.0, 0, 0.8}, {1.25, 90, 0}, {-0.25, 270, 0.8}};
    for (const Case& c : cases) {
        const auto phases = checkingPillPhases(c.t);
        EXPECT_NEAR(phases.spinDegrees, c.spin, 1e-9) << c.t;
        EXPECT_NEAR(phases.sweep, c.sweep, 1e-9) << c.t;
    }
    // The band enters wholly from the left and leaves wholly to the right.
    EXPECT_NEAR(checkingSweepBand(0, 100).x + checkingSweepBand(0, 100).width, 0, 1e-9);
    EXPECT_NEAR(checkingSweepBand(1, 100).x, 115, 1e-9);
    // Large absolute times keep their phase in range.
    const auto late = checkingPillPhases(8.0e8 + 0.5);
    EXPECT_GE(late.spinDegrees, 0);
    EXPECT_LT(late.spinDegrees, 360);
}

TEST(VornUpdateControlsLook, TheBarsFillIsClampedAndAtLeastSevenWide)
{
    struct Case {
        double value, width;
    };
    const Case cases[] = {{-1, 7}, {0, 7}, {std::nan(""), 7}, {0.001, 7}, {0.5, 50}, {1, 100}, {1.3, 100}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(segmentedBarFillWidth(c.value, 100), c.width) << c.value;
}

TEST(VornUpdateControlsLook, TheBarPulsesAndRunsWithTimeAndStandsStillUnderReducedMotion)
{
    const auto still = segmentedBarPhases(1234.5, true);
    EXPECT_DOUBLE_EQ(still.pulse, 0.5);
    EXPECT_DOUBLE_EQ(still.run, 0);
    EXPECT_DOUBLE_EQ(segmentedBarGlowOpacity(still.pulse), 0.625);
    // Standing still, the band waits wholly before the track's leading end.
    const VornBand waiting = segmentedBarRunningBand(still.run, 100);
    EXPECT_DOUBLE_EQ(waiting.x + waiting.width, 0);

    const auto moving = segmentedBarPhases(0.8, false);
    EXPECT_NEAR(moving.run, 0.5, 1e-9);
    EXPECT_NEAR(moving.pulse, 0.5 + 0.5 * std::sin(1.92), 1e-9);
    EXPECT_NEAR(segmentedBarRunningBand(1.0 - 1e-12, 100).x, 100, 1e-6) << "it runs out past the trailing end";
    EXPECT_NEAR(segmentedBarShimmer(0, 10).width, 24, 1e-9);
    EXPECT_NEAR(segmentedBarShimmer(0, 100).width, 50, 1e-9);
}

TEST(VornUpdateControlsLook, TurnsAccumulateAndOnlyTheReloadArrowTips)
{
    EXPECT_DOUBLE_EQ(iconButtonRotation(3, 0, "arrow.clockwise"), 1080);
    EXPECT_DOUBLE_EQ(iconButtonRotation(3, 1, "arrow.clockwise"), 1130);
    EXPECT_DOUBLE_EQ(iconButtonRotation(0, 0.5, "arrow.clockwise"), 25);
    EXPECT_DOUBLE_EQ(iconButtonRotation(0, 1, "xmark"), 0);
    // Without a hover symbol the symbol stays at full opacity; with one they cross-fade.
    EXPECT_DOUBLE_EQ(iconButtonLook(1, false).symbolOpacity, 1);
    EXPECT_DOUBLE_EQ(iconButtonLook(1, true).symbolOpacity, 0);
    EXPECT_DOUBLE_EQ(iconButtonLook(0, false).inkOpacity, 0.72);
    EXPECT_DOUBLE_EQ(iconButtonLook(1, false).fillOpacity, 0.09);
}

TEST(VornUpdateControlsLook, AccentBeatsPrimaryAndDisabledButtonsDim)
{
    EXPECT_EQ(pillLookOf(true, true), VornPillLook::accent);
    EXPECT_EQ(pillLookOf(true, false), VornPillLook::primary);
    EXPECT_EQ(pillLookOf(false, false), VornPillLook::plain);
    EXPECT_DOUBLE_EQ(iconButtonOpacity(false), 0.5);
    EXPECT_DOUBLE_EQ(pillButtonOpacity(false), 0.45);
    EXPECT_DOUBLE_EQ(iconButtonOpacity(true), 1);
    EXPECT_DOUBLE_EQ(pillButtonOpacity(true), 1);
    struct Case {
        VornPillLook look;
        double hover;
        double shadowOpacity, shadowRadius, shadowOffset;
    };
    const Case cases[] = {{VornPillLook::accent, 0, 0.4, 5, 0},   {VornPillLook::accent, 1, 0.52, 6.5, 0},
                          {VornPillLook::primary, 0, 0.25, 5, 1}, {VornPillLook::plain, 1, 0.12, 6.5, 1},
                          {VornPillLook::plain, 0, 0, 5, 1}};
    for (const Case& c : cases) {
        const auto look = pillButtonLook(c.look, c.hover);
        EXPECT_DOUBLE_EQ(look.shadowOpacity, c.shadowOpacity);
        EXPECT_DOUBLE_EQ(look.shadowRadius, c.shadowRadius);
        EXPECT_DOUBLE_EQ(look.shadowOffset, c.shadowOffset);
    }
    const auto capsule = versionCapsuleLook(0.5);
    EXPECT_DOUBLE_EQ(capsule.inkOpacity, 0.86);
    EXPECT_DOUBLE_EQ(capsule.innerRadius, 2.5);
}

} // namespace
} // namespace vorn
