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
    EXPECT_EQ(summary->dropped, 0u) << "no frame asked for the next: none was due";
    EXPECT_NEAR(summary->median, 4, 1e-6);
    EXPECT_NEAR(summary->p95, 12, 1e-6);
    EXPECT_NEAR(summary->worst, 12, 1e-6);
    EXPECT_EQ(FrameReport::line(*summary), "opening: 16 drawn of 31 refreshes, 0 dropped, tick to X median 4.0 ms, p95 12.0 ms, worst 12.0 ms");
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

// Timelines of frames (tick, tick to X, when the next is wanted) at 60 Hz from a stretch begun at 0. A
// refresh is dropped only when a new frame was due on it and none was ready: a frame has one interval
// (16.7 ms) from when it was due.
TEST(FrameReport, ARefreshIsDroppedOnlyWhenAFrameWasDueAndCameLate)
{
    constexpr double R = 1000.0 / 60; // ms
    constexpr double kNone = -1;
    struct Frame {
        double tick; // ms
        double cost; // ms, tick to X
        double due;  // ms after the tick the next is wanted, kNone: on a change only
        bool changed = true; // false: it changed no pixel, so nothing was handed on
    };
    struct Case {
        const char* timeline;
        std::vector<Frame> frames;
        std::size_t dropped;
        std::size_t refreshes;
    };
    const Case cases[] = {
        {"a 60 Hz motion that keeps up", {{1, 5, R}, {1 + R, 5, R}, {1 + 2 * R, 5, R}, {1 + 3 * R, 5, R}, {1 + 4 * R, 5, kNone}}, 0, 5},
        {"a 30 Hz tick that keeps up: the refreshes between are not due",
         {{1, 5, 2 * R}, {1 + 2 * R, 5, 2 * R}, {1 + 4 * R, 5, 2 * R}, {1 + 6 * R, 5, 2 * R}}, 0, 7},
        {"a still ring drawn on two changes", {{1, 5, kNone}, {120, 5, kNone}, {240, 5, kNone}}, 0, 15},
        {"a 60 Hz frame that takes two refreshes", {{1, 5, R}, {1 + R, 30, R}, {48, 5, R}, {65, 5, kNone}}, 1, 5},
        {"a 60 Hz motion whose timer runs 22 ms apart: it falls behind, a refresh in four shows nothing new, and "
         "once a whole interval behind the next is due at once, as the view's clock has it",
         {{1, 3, R}, {23, 3, R}, {45, 3, R}, {67, 3, R}, {89, 3, R}, {111, 3, R}, {133, 3, R}, {155, 3, kNone}}, 3, 10},
        {"a 60 Hz motion ticked late in each interval yet each frame ready within it",
         {{12, 8, R}, {12 + R, 8, R}, {12 + 2 * R, 8, R}, {12 + 3 * R, 8, kNone}}, 0, 5},
        {"a 30 Hz tick that comes a refresh late", {{1, 5, 2 * R}, {51, 5, 2 * R}}, 1, 4},
        {"a change drawn over three refreshes", {{1, 40, kNone}}, 2, 3},
        {"a change drawn between the motion's frames, shown by the same refresh",
         {{1, 5, R}, {1 + R, 5, R}, {20, 4, R}, {1 + 2 * R, 5, kNone}}, 0, 3},
        {"a motion that ends, then a change much later", {{1, 5, R}, {1 + R, 5, kNone}, {200, 5, kNone}}, 0, 13},
        {"a frame ticked before the stretch began, then one on time", {{-3, 2, R}, {-3 + R, 5, kNone}}, 0, 2},
        {"a 60 Hz tick whose middle frames change no pixel: the refreshes already show them",
         {{1, 5, R}, {1 + R, 0, R, false}, {1 + 2 * R, 0, R, false}, {1 + 3 * R, 5, kNone}}, 0, 4},
        {"a frame three refreshes late; the clock starts afresh and its frames are ready within their interval",
         {{1, 5, R}, {1 + R, 60, R}, {78, 5, R}, {78 + R, 8, R}, {78 + 2 * R, 5, kNone}}, 3, 7},
        {"a 60 Hz tick late after a frame that changed no pixel", {{1, 5, R}, {1 + R, 0, R, false}, {1 + 2 * R + 20, 5, kNone}}, 1, 4},
    };
    for (const Case& c : cases) {
        FrameReport report(60);
        report.begin("stretch", 0);
        std::size_t changed = 0;
        for (const Frame& f : c.frames) {
            const std::optional<double> due = f.due == kNone ? std::nullopt : std::optional<double>(f.due / 1000);
            if (!f.changed) {
                report.unchanged(f.tick / 1000, due);
                continue;
            }
            ++changed;
            EXPECT_FALSE(report.frame(f.tick / 1000, (f.tick + f.cost) / 1000, due)) << c.timeline;
        }
        const auto summary = report.end();
        ASSERT_TRUE(summary) << c.timeline;
        EXPECT_EQ(summary->drawn, changed) << c.timeline;
        EXPECT_EQ(summary->dropped, c.dropped) << c.timeline;
        EXPECT_EQ(summary->refreshes, c.refreshes) << c.timeline;
    }
}

TEST(FrameReport, ANewStretchCountsItsDropsAfresh)
{
    FrameReport report(60);
    report.begin("fan open", 0);
    report.frame(0.001, 0.045, 1.0 / 60); // shown two refreshes late
    report.frame(0.051, 0.055, 1.0 / 60);
    const auto fan = report.begin("hover sweep", 0.060);
    ASSERT_TRUE(fan);
    EXPECT_EQ(fan->dropped, 2u);
    report.frame(0.061, 0.065, 1.0 / 60);
    const auto sweep = report.end();
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->dropped, 0u);
    EXPECT_EQ(sweep->refreshes, 1u);
}
