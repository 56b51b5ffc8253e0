#include "toolkit/render/FrameReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorn;

TEST(FrameReport, QuantilesAreTheNearestRankOfTheSortedCosts)
{
    struct Case {
        std::vector<double> values;
        double q;
        double expected;
    };
    const Case cases[] = {
        {{}, 0.5, 0},
        {{7}, 0.95, 7},
        {{4, 1, 3, 2}, 0.5, 2},
        {{5, 1, 4, 2, 3}, 0.5, 3},
        {{10, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.95, 10},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 0.95, 19},
        {{3, 1, 2}, 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameReport::quantile(c.values, c.q), c.expected) << c.values.size() << " values at " << c.q;
}

TEST(FrameReport, AStretchCountsItsFramesAgainstTheRefreshesItSpanned)
{
    FrameReport report(60);
    EXPECT_FALSE(report.frame(0.0, 0.002)) << "no stretch under way: nothing counted";
    EXPECT_FALSE(report.begin("opening", 10.0));
    // Half a second at 60 Hz spans 31 refreshes; a frame every other refresh draws 16 of them.
    for (int i = 0; i <= 15; ++i) {
        const double tick = 10.0 + i / 30.0;
        EXPECT_FALSE(report.frame(tick, tick + (i == 7 ? 0.012 : 0.004)));
    }
    EXPECT_FALSE(report.frame(std::numeric_limits<double>::quiet_NaN(), 1)) << "a broken time is not a frame";
    EXPECT_FALSE(report.frame(11, 10.9)) << "handed on before its tick is not a frame";
    const auto summary = report.end();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->what, "opening");
    EXPECT_EQ(summary->drawn, 16u);
    EXPECT_EQ(summary->refreshes, 31u);
    EXPECT_NEAR(summary->median, 4, 1e-6);
    EXPECT_NEAR(summary->p95, 12, 1e-6);
    EXPECT_NEAR(summary->worst, 12, 1e-6);
    EXPECT_EQ(FrameReport::line(*summary), "opening: 16 drawn of 31 refreshes, tick to X median 4.0 ms, p95 12.0 ms, worst 12.0 ms");
    EXPECT_FALSE(report.end()) << "ended once";
}

TEST(FrameReport, ANewStretchOrAQuietSpellEndsTheOneUnderWay)
{
    FrameReport report(60);
    report.begin("fan", 0);
    report.frame(0, 0.005);
    const auto fan = report.begin("hover sweep", 0.1);
    ASSERT_TRUE(fan);
    EXPECT_EQ(fan->what, "fan");
    EXPECT_EQ(fan->drawn, 1u);
    report.frame(0.1, 0.103);
    report.frame(0.12, 0.123);
    const auto sweep = report.frame(0.12 + FrameReport::kQuiet + 0.01, 0.5);
    ASSERT_TRUE(sweep) << "a frame after a quiet spell ends the stretch";
    EXPECT_EQ(sweep->what, "hover sweep");
    EXPECT_EQ(sweep->drawn, 2u);
    EXPECT_FALSE(report.end()) << "the late frame belongs to no stretch";
    report.begin("opening", 2);
    EXPECT_FALSE(report.end()) << "a stretch that drew nothing reports nothing";
}
