#include "updates/VornUpdateFaceLook.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(VornUpdateFaceLook, HoverMovesEveryQuantityLinearlyBetweenRestAndHover)
{
    struct Case {
        double hover;
        VornUpdateFaceHoverLook look;
    };
    const std::vector<Case> cases{
        {0, {0, 0, 0.32, 0.22, 0.1, 0.22, 5}},
        {0.5, {0.04, 0.05, 0.36, 0.27, 0.11, 0.25, 5.5}},
        {1, {0.08, 0.1, 0.40, 0.32, 0.12, 0.28, 6}},
        {-2, {0, 0, 0.32, 0.22, 0.1, 0.22, 5}}, // out of range clamps
        {7, {0.08, 0.1, 0.40, 0.32, 0.12, 0.28, 6}},
    };
    for (const Case& c : cases) {
        const VornUpdateFaceHoverLook look = updateFaceHoverLook(c.hover);
        EXPECT_NEAR(look.washOpacity, c.look.washOpacity, 1e-12) << c.hover;
        EXPECT_NEAR(look.underGlowOpacity, c.look.underGlowOpacity, 1e-12) << c.hover;
        EXPECT_NEAR(look.dotOpacity, c.look.dotOpacity, 1e-12) << c.hover;
        EXPECT_NEAR(look.rimOpacity, c.look.rimOpacity, 1e-12) << c.hover;
        EXPECT_NEAR(look.streakSpacing, c.look.streakSpacing, 1e-12) << c.hover;
        EXPECT_NEAR(look.shadowOpacity, c.look.shadowOpacity, 1e-12) << c.hover;
        EXPECT_NEAR(look.shadowRadius, c.look.shadowRadius, 1e-12) << c.hover;
    }
}

TEST(VornUpdateFaceLook, PhasesComeFromAbsoluteTimeAndStandStillUnderReducedMotion)
{
    const VornUpdateFacePhases at = updateFacePhases(4.5, false);
    EXPECT_NEAR(at.spinDegrees, 180, 1e-9); // 1.5 turns
    EXPECT_NEAR(at.drift, 5 * (4.5 / 2.4 - 1), 1e-9);
    const VornUpdateFacePhases still = updateFacePhases(4.5, true);
    EXPECT_EQ(still.spinDegrees, 0);
    EXPECT_EQ(still.drift, 0);
    // A whole number of periods later the faces stand where they stood: no jump at the wrap.
    EXPECT_NEAR(updateFacePhases(4.5 + 12, false).spinDegrees, at.spinDegrees, 1e-9);
    EXPECT_NEAR(updateFacePhases(4.5 + 12, false).drift, at.drift, 1e-9);
}

TEST(VornUpdateFaceLook, StreakSizeAndInks)
{
    const auto rest = updateStreakStops(0.1);
    EXPECT_NEAR(rest[2].location, 0.2, 1e-12); // the peak 72 degrees past the start
    EXPECT_TRUE(rest[2].peak);
    EXPECT_NEAR(rest[4].location, 0.4, 1e-12); // the streak spans 144 degrees
    EXPECT_EQ(rest[4].opacity, 0);
    EXPECT_NEAR(updateStreakStops(0.12)[4].location, 0.48, 1e-12);

    EXPECT_EQ(updateFaceSize(0).width, 36);
    EXPECT_EQ(updateFaceSize(120).width, 156);
    EXPECT_EQ(updateFaceSize(120).height, 28);

    // Dark: a light capsule with a near-black title; light: the reverse.
    EXPECT_LT(updateFaceInks(true).title, 0.1);
    EXPECT_GT(updateFaceInks(true).bodyTop, 0.9);
    EXPECT_EQ(updateFaceInks(false).title, 1);
    EXPECT_LT(updateFaceInks(false).bodyBottom, 0.1);
}

} // namespace
} // namespace vorn
