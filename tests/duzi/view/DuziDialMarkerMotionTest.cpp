#include "duzi/view/DuziDialMarkerMotion.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace vorn;

namespace {

// One step of a script: at `at` the view hands the marker `shown` and `target`; then, at each probe
// time, the angle and lift must be exactly (`exact`) or near the given values.
struct Probe {
    double at;
    double angle;
    double lift;
    bool exact = false;
};
struct Step {
    double at;
    bool shown;
    std::optional<DuziDialMarkerTarget> target;
    std::vector<Probe> probes;
};

} // namespace

TEST(DuziDialMarkerMotion, LiftsBeforeItTurnsOutwardAndTurnsBeforeItSettlesInward)
{
    // Rest radius 100: a target at 130 lifts the marker by 30.
    DuziDialMarkerMotion marker(0, 100, 1);
    const std::vector<Step> script{
        // Shown at twelve; a seat at rest: turn and lift (none) together.
        {0, true, std::nullopt, {{0.5, 0, 0, true}}},
        {1, true, DuziDialMarkerTarget{90, 100}, {{2, 90, 0}}},
        // Outward: the lift starts at once, the turn only 0.09 s later.
        {3, true, DuziDialMarkerTarget{180, 130}, {{3.08, 90, -1, true}, {3.2, -1, -1}, {4.5, 180, 30}}},
        // Inward: the turn starts at once, the settling 0.09 s later.
        {5, true, DuziDialMarkerTarget{270, 100}, {{5.08, -1, 30, true}, {6.5, 270, 0}}},
        // Two outward moves within 0.09 s: the first one's turn never runs; the marker turns once,
        // straight to the second seat, 0.09 s after it.
        {7, true, DuziDialMarkerTarget{0, 130}, {{7.04, 270, -1, true}}},
        {7.04, true, DuziDialMarkerTarget{300, 140}, {{7.12, 270, -1, true}, {8.5, 300, 40}}},
        // Leaving the seat keeps the marker where it is.
        {9, true, std::nullopt, {{9.5, 300, 40, true}}},
        // Hidden, then shown again: back at twelve and at rest, at once.
        {10, false, std::nullopt, {{10.5, 300, 40, true}}},
        {11, true, std::nullopt, {{11, 0, 0, true}}},
    };
    for (const Step& step : script) {
        marker.follow(step.at, step.shown, step.target);
        for (const Probe& p : step.probes) {
            marker.follow(p.at, step.shown, step.target);
            const double angle = marker.angle(p.at), lift = marker.lift(p.at);
            if (p.exact) {
                if (p.angle >= 0) EXPECT_DOUBLE_EQ(angle, p.angle) << "at " << p.at;
                if (p.lift >= 0) EXPECT_DOUBLE_EQ(lift, p.lift) << "at " << p.at;
            } else {
                if (p.angle >= 0) EXPECT_NEAR(angle, p.angle, 0.05) << "at " << p.at;
                if (p.lift >= 0) EXPECT_NEAR(lift, p.lift, 0.05) << "at " << p.at;
            }
            // Probes marked -1 only say the value is already on its way.
            if (p.angle < 0) EXPECT_GT(std::abs(angle - marker.angle(step.at)), 0.01) << "at " << p.at;
            if (p.lift < 0) EXPECT_GT(std::abs(lift - marker.lift(step.at)), 0.01) << "at " << p.at;
        }
    }
}

TEST(DuziDialMarkerMotion, FadesInOverAFifthOfASecondAndOutFaster)
{
    DuziDialMarkerMotion marker(0, 100, 1);
    marker.follow(0, true, std::nullopt);
    EXPECT_TRUE(marker.moving(0.1));
    EXPECT_GT(marker.opacity(0.1), 0.3);
    EXPECT_LT(marker.opacity(0.1), 1);
    EXPECT_DOUBLE_EQ(marker.opacity(0.2), 1);
    marker.follow(1, false, std::nullopt);
    EXPECT_GT(marker.opacity(1.04), 0);
    EXPECT_DOUBLE_EQ(marker.opacity(1.08), 0);
    EXPECT_FALSE(marker.moving(1.1));
    // A move under way keeps frames coming until its delayed half has landed and settled.
    marker.follow(2, true, std::nullopt);
    marker.follow(3, true, DuziDialMarkerTarget{90, 150});
    EXPECT_TRUE(marker.moving(3.05));
    EXPECT_TRUE(marker.moving(3.3));
    marker.follow(6, true, DuziDialMarkerTarget{90, 150});
    EXPECT_FALSE(marker.moving(6));
}
