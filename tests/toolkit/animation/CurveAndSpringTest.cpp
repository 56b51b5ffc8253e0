/*
 * Checks the timing mathematics against references computed another way: a dense Bézier search,
 * numeric derivatives, textbook spring formulas and scans over time. A curve maps a share of time
 * to a share of progress, while a spring moves a displacement and velocity towards zero. An
 * animation adds delay and speed to such a motion, and a keyframe track plays several in turn.
 * Results depend only on the parameters and the time passed in, so times may be queried in any
 * order.
 */
#include "toolkit/animation/Animation.h"
#include "toolkit/animation/KeyframeTrack.h"
#include "toolkit/animation/Spring.h"
#include "toolkit/animation/TimingCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vorn;

namespace {

// y at x by dense sampling of the Bézier parameter and linear interpolation between samples.
double bruteForce(double x1, double y1, double x2, double y2, double x)
{
    // One coordinate of a cubic Bézier whose end points are 0 and 1: the term for the start point
    // vanishes and the one for the end point is just s cubed.
    auto at = [](double s, double p1, double p2) {
        return 3 * (1 - s) * (1 - s) * s * p1 + 3 * (1 - s) * s * s * p2 + s * s * s;
    };
    constexpr int steps = 200000;
    double previousX = 0;
    double previousY = 0;
    for (int i = 1; i <= steps; ++i) {
        const double s = double(i) / steps;
        const double cx = at(s, x1, x2);
        const double cy = at(s, y1, y2);
        // The first sample to reach x is the right one because control points with x between 0 and
        // 1 keep cx from running backwards. Where cx stands still, the share falls back to 0
        // instead of dividing by zero.
        if (cx >= x) {
            const double share = cx > previousX ? (x - previousX) / (cx - previousX) : 0;
            return previousY + (cy - previousY) * share;
        }
        previousX = cx;
        previousY = cy;
    }
    // Reached only when x lies beyond the last sample, where both coordinates are 1.
    return 1;
}

} // namespace

TEST(TimingCurve, StandardCurvesHaveTheirKnownValues)
{
    EXPECT_NEAR(TimingCurve::easeInOut().value(0.5), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(TimingCurve::linear().value(0.3), 0.3);
    for (const TimingCurve& curve : {TimingCurve::easeIn(), TimingCurve::easeOut(), TimingCurve::easeInOut()}) {
        EXPECT_EQ(curve.value(0), 0);
        EXPECT_EQ(curve.value(1), 1);
        // Input outside 0 to 1 is held at the nearer end, so a late frame cannot run past the
        // target.
        EXPECT_EQ(curve.value(-3), 0);
        EXPECT_EQ(curve.value(7), 1);
    }
    // Ease-in lags behind linear, ease-out runs ahead of it, symmetric ease-in-out mirrors itself.
    EXPECT_LT(TimingCurve::easeIn().value(0.5), 0.5);
    EXPECT_GT(TimingCurve::easeOut().value(0.5), 0.5);
    EXPECT_NEAR(TimingCurve::easeInOut().value(0.2) + TimingCurve::easeInOut().value(0.8), 1, 1e-9);
}

TEST(TimingCurve, BezierMatchesBruteForceSolveIncludingFlatAndOvershootingCurves)
{
    struct Case {
        double x1, y1, x2, y2;
    };
    const Case cases[] = {
        {0.16, 1.0, 0.3, 1.0},      // the designs' standard opening curve
        {0.215, 0.61, 0.355, 1.0},  // cubic out
        {0.645, 0.045, 0.355, 1.0}, // cubic in-out
        {0.32, 0.0, 0.67, 0.0},     // ends nearly flat, then jumps
        {0.0, 0.0, 0.0, 1.0},       // vanishing derivative at the start defeats Newton
        {1.0, 0.0, 1.0, 1.0},       // and at the end
        {0.3, -0.5, 0.7, 1.6},      // overshoots both ways
    };
    for (const Case& c : cases) {
        const TimingCurve curve = TimingCurve::bezier(c.x1, c.y1, c.x2, c.y2);
        for (double x = 0.01; x < 1; x += 0.049)
            EXPECT_NEAR(curve.value(x), bruteForce(c.x1, c.y1, c.x2, c.y2, x), 2e-5)
                << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " at " << x;
    }
}

TEST(TimingCurve, SlopeIsTheDerivativeOfValue)
{
    const TimingCurve curve = TimingCurve::bezier(0.16, 1.0, 0.3, 1.0);
    for (double x = 0.05; x < 0.96; x += 0.1) {
        const double numeric = (curve.value(x + 1e-6) - curve.value(x - 1e-6)) / 2e-6;
        // The tolerance grows with the slope, since this curve is very steep near its start, but
        // does not shrink below 1e-3 where the curve is flat.
        EXPECT_NEAR(curve.slope(x), numeric, 1e-3 * std::max(1.0, std::abs(numeric)));
    }
    // A flat start is what lets such a curve be added to a running motion without a jump in
    // velocity.
    EXPECT_NEAR(TimingCurve::easeInOut().slope(0), 0, 1e-6);
}

TEST(Spring, ParametersFollowResponseAndDampingFraction)
{
    const Spring spring{0.5, 0.8, 0};
    // The response is the period of the undamped spring, with a mass of 1: ω = 2π / 0.5 ≈ 12.57,
    // stiffness ω² ≈ 157.9 and damping 2ζω = 2 × 0.8 × 12.57 ≈ 20.1.
    EXPECT_NEAR(spring.stiffness(), std::pow(2 * std::numbers::pi / 0.5, 2), 1e-9);
    EXPECT_NEAR(spring.damping(), 4 * std::numbers::pi * 0.8 / 0.5, 1e-9);
}

TEST(Spring, StepResponseMatchesClosedFormsAtSetTimes)
{
    // Underdamped S[0.4, 0.6]: ζω = 3π, ω_d = 4π.
    const Spring under{0.4, 0.6, 0};
    for (double t : {0.05, 0.1, 0.2, 0.35, 0.7}) {
        // The undamped ω is 2π / 0.4 = 5π, and the factor of the sine is ζ / √(1 − ζ²) = 0.6 / 0.8
        // = 0.75.
        const double expected =
            1 - std::exp(-3 * std::numbers::pi * t) * (std::cos(4 * std::numbers::pi * t) + 0.75 * std::sin(4 * std::numbers::pi * t));
        EXPECT_NEAR(under.step(t), expected, 1e-12) << t;
    }
    // This is the first peak, half a period of 4π after the start: 1 + e^(−0.75π) ≈ 1.095.
    EXPECT_GT(under.step(0.25), 1); // it overshoots
    EXPECT_EQ(under.step(0), 0);
    EXPECT_EQ(under.step(-1), 0);

    // Critical: 1 − (1 + ωt)e^{−ωt}. Overdamped: no overshoot, slower than critical.
    const Spring critical{0.5, 1.0, 0};
    const double omega = 2 * std::numbers::pi / 0.5;
    for (double t : {0.05, 0.2, 0.6})
        EXPECT_NEAR(critical.step(t), 1 - (1 + omega * t) * std::exp(-omega * t), 1e-12);
    const Spring over{0.5, 2.0, 0};
    for (double t = 0.01; t < 3; t += 0.01) {
        EXPECT_LE(over.step(t), 1);
        EXPECT_LT(over.step(t), critical.step(t) + 1e-12);
    }
}

TEST(Spring, VelocityIsTheDerivativeOfPositionInEveryRegime)
{
    // One damping fraction for each form of the solution: oscillating, critical and overdamped.
    for (double zeta : {0.3, 1.0, 1.7}) {
        const Spring spring{0.45, zeta, 0};
        const SpringState start{2.0, -3.0};
        for (double t : {0.01, 0.1, 0.3}) {
            const double numeric =
                (spring.evolve(start, t + 1e-6).displacement - spring.evolve(start, t - 1e-6).displacement) / 2e-6;
            EXPECT_NEAR(spring.evolve(start, t).velocity, numeric, 1e-4) << zeta << " " << t;
        }
    }
}

TEST(Spring, SettlingDurationIsWhenTheStepStaysWithinTolerance)
{
    for (double zeta : {0.3, 0.6, 0.825, 1.0, 1.5}) {
        const Spring spring{0.5, zeta, 0};
        const double settle = spring.settlingDuration();
        ASSERT_GT(settle, 0);
        // Just before the reported time the step must still be at the edge of the tolerance, so an
        // answer that is merely late enough fails here; the loop below catches one that is too
        // early.
        EXPECT_GE(std::abs(1 - spring.step(settle - 1e-4)), 1e-3 - 1e-9) << zeta;
        for (double t = settle + 1e-4; t < settle + 3; t += 1e-3)
            ASSERT_LT(std::abs(1 - spring.step(t)), 1e-3) << zeta << " at " << t;
    }
    // Known value: a critically damped spring of response 1 settles where (1 + 2πt)e^{−2πt} = 0.001.
    const double t = Spring{1, 1, 0}.settlingDuration();
    EXPECT_NEAR((1 + 2 * std::numbers::pi * t) * std::exp(-2 * std::numbers::pi * t), 1e-3, 1e-9);
    EXPECT_NEAR(t, 1.46954, 1e-4);
}

// The settling time is found from the motion's turns, without walking it back in small steps; it must
// still be the last moment the motion is outside the tolerance, with and without oscillation, also
// where it first crosses rest or is kicked away from rest and comes back.
TEST(Spring, SettlingIsTheLastMomentOutsideTheTolerance)
{
    struct Start {
        SpringState state;
        const char* what;
    };
    const Start starts[] = {
        {{1, 0}, "step from rest"},
        {{-0.4, 0}, "step the other way"},
        {{1, -40}, "thrown through rest"},
        {{5e-4, 3}, "kicked from near rest"},
        {{0, -0.5}, "kicked from rest"},
        {{2, -3}, "slowed on the way"},
        {{1e-5, 0}, "already within"},
    };
    // The fractions 5e-7 either side of 1 probe the seam between the regimes, where the usual
    // formulas divide by √|1 − ζ²|, here only about 0.001, and lose precision.
    for (double zeta : {0.3, 0.825, 1 - 5e-7, 1.0, 1 + 5e-7, 1.3, 2.5})
        for (double tolerance : {1e-3, 1e-4})
            for (const Start& start : starts) {
                SCOPED_TRACE(testing::Message() << start.what << ", damping " << zeta << ", tolerance " << tolerance);
                const Spring spring{0.5, zeta, 0};
                const auto outside = [&](double t) { return std::abs(spring.evolve(start.state, t).displacement) >= tolerance; };
                double last = 0;
                // The scan runs the full 12 seconds instead of stopping at the first quiet moment,
                // because an oscillation can leave the tolerance again. Its result is at most one
                // step too early, hence the 1.1e-4 allowed below.
                for (double t = 0; t < 12; t += 1e-4)
                    if (outside(t)) last = t;
                const double settle = spring.settlingDuration(start.state, tolerance);
                // last is also 0 when only the first sample was outside, so the start is tested
                // separately. A motion that never leaves the tolerance must report exactly 0.
                if (last == 0 && !outside(0)) {
                    EXPECT_EQ(settle, 0);
                    continue;
                }
                EXPECT_NEAR(settle, last, 1.1e-4);
                // A nanosecond to either side pins the crossing far more tightly than the scan
                // can.
                EXPECT_TRUE(outside(settle - 1e-9));
                EXPECT_FALSE(outside(settle + 1e-9));
            }
}

TEST(Animation, DelayAndSpeedShiftAndScaleTime)
{
    const Animation animation = Animation::linear(1).delayed(0.5).speeded(2);
    // Local time = elapsed × 2 − 0.5.
    EXPECT_EQ(animation.remaining({10, 0}, 0.2).displacement, 10);
    EXPECT_NEAR(animation.remaining({10, 0}, 0.5).displacement, 5, 1e-12);
    // The full 10 units are covered in half a second of real time because of the doubled speed, so
    // the velocity is −20 and not −10.
    EXPECT_NEAR(animation.remaining({10, 0}, 0.5).velocity, -20, 1e-9);
    EXPECT_EQ(animation.remaining({10, 0}, 0.75).displacement, 0);
    // The delay is sped up too: (0.5 + 1) / 2 = 0.75.
    EXPECT_NEAR(animation.endTime({10, 0}, 1e-3), 0.75, 1e-12);
}

TEST(KeyframeTrack, RunsThroughItsKeyframesInTurn)
{
    KeyframeTrack track;
    track.initial = 0;
    track.keyframes = {Keyframe::linear(10, 1), Keyframe::move(20), Keyframe::linear(30, 2, TimingCurve::easeInOut()),
                       Keyframe::springTo(0, 1, Spring{0.3, 1, 0})};
    // The move takes no time, so the sum is 1 + 0 + 2 + 1 = 4.
    EXPECT_DOUBLE_EQ(track.duration(), 4);
    EXPECT_EQ(track.value(-1), 0);
    EXPECT_NEAR(track.value(0.5), 5, 1e-12);
    EXPECT_NEAR(track.value(1.0), 20, 1e-12); // the move takes effect at its start
    EXPECT_NEAR(track.value(2.0), 25, 1e-9);  // half way along a symmetric curve
    EXPECT_NEAR(track.value(3.0), 30, 1e-9);
    // The spring keyframe is cut off after its 1 second, settled or not, and the track then holds
    // whatever value it had reached.
    EXPECT_NEAR(track.value(4.0), 30 * (1 - Spring{0.3, 1, 0}.step(1)), 1e-9);
    EXPECT_NEAR(track.value(9.0), track.value(4.0), 1e-12);
}

TEST(KeyframeTrack, CubicKeyframesPassThroughTheirValuesSmoothly)
{
    KeyframeTrack track;
    track.keyframes = {Keyframe::cubic(1, 1), Keyframe::cubic(0, 1), Keyframe::cubic(1, 1)};
    for (double t : {1.0, 2.0, 3.0})
        EXPECT_NEAR(track.value(t), t == 2.0 ? 0 : 1, 1e-9);
    // Continuous slope across the keyframe at t = 1.
    const double before = (track.value(1) - track.value(1 - 1e-5)) / 1e-5;
    // One-sided slopes left and right of the keyframe. Straight pieces would switch abruptly to −1
    // here, as the track heads from 1 back to 0.
    const double after = (track.value(1 + 1e-5) - track.value(1)) / 1e-5;
    EXPECT_NEAR(before, after, 1e-3);
}
