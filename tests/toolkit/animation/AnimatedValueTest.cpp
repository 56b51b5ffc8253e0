/*
 * Checks that a value changed at a given time reads back correctly at later times, whether it
 * jumps, follows a curve or follows a spring. Time is a plain number of seconds handed to the
 * calls, so no clock or event loop runs and a test can look at any moment it likes. A change
 * passes through set() with a transaction; value(), velocity() and isAnimating() then answer for
 * the time asked. Further tests cover the spring blending behind smooth takeovers and the pacer
 * that turns "still animating" into a delay until the next frame.
 */
#include "toolkit/animation/Animated.h"
#include "toolkit/animation/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;

namespace {

// Measures the slope from positions alone, by a central difference over two microseconds, so that
// it can serve as a check on velocity(), which reports the same quantity directly.
double slopeAt(const Animated<double>& value, double t)
{
    return (value.value(t + 1e-6) - value.value(t - 1e-6)) / 2e-6;
}

} // namespace

TEST(Animated, ChangeWithoutAnimationJumps)
{
    Animated<double> value(0);
    value.set(100, 0, Transaction::animated(Animation::easeInOut(1)));
    EXPECT_NEAR(value.value(0.5), 50, 1e-9);
    // This lands in mid-flight, so the jump must also discard the motion still running; otherwise
    // the remaining 50 units of it would be added to the 7.
    value.set(7, 0.5, Transaction::immediate());
    EXPECT_EQ(value.value(0.5), 7);
    EXPECT_FALSE(value.isAnimating(0.5));
    // A transaction that disables animations wins over the animation it carries.
    value.set(20, 0.6, Transaction{Animation::linear(1), true});
    EXPECT_EQ(value.value(0.6), 20);
    // An empty transaction carries no animation and jumps just like an immediate one.
    value.set(30, 0.7, Transaction{});
    EXPECT_EQ(value.value(0.7), 30);
}

TEST(Animated, CurveRunsFromOldToNewTargetAndEnds)
{
    Animated<double> value(10);
    // The change starts at 1 and lasts 2 seconds, so at 2 it is half way, 10 + 0.5 × 10 = 15, and
    // at 3 it has ended: the end moment itself no longer counts as animating.
    value.set(20, 1, Transaction::animated(Animation::linear(2)));
    EXPECT_EQ(value.value(1), 10);
    EXPECT_NEAR(value.value(2), 15, 1e-12);
    EXPECT_TRUE(value.isAnimating(2.9));
    EXPECT_EQ(value.value(3), 20);
    EXPECT_FALSE(value.isAnimating(3));
    EXPECT_EQ(value.target(), 20);
}

TEST(Animated, DelayedChangeHoldsTheOldValueUntilItsDelayHasPassed)
{
    Animated<double> value(0);
    // The delay comes on top of the duration: the value holds until 0.3, moves for 0.2 and arrives
    // at 0.5.
    value.set(1, 0, Transaction::animated(Animation::easeOut(0.2).delayed(0.3)));
    EXPECT_EQ(value.value(0.29), 0);
    EXPECT_GT(value.value(0.4), 0);
    EXPECT_EQ(value.value(0.5), 1);
}

TEST(Animated, RetargetingIsContinuousInPositionAndVelocity)
{
    // Springs take over the present motion; curves that start flat run on beside it.
    const Animation animations[] = {Animation::spring(0.5, 0.7), Animation::spring(0.3, 1.0),
                                    Animation::spring(0.6, 1.4), Animation::easeInOut(0.6)};
    for (const Animation& animation : animations) {
        Animated<double> value(0);
        value.set(100, 0, Transaction::animated(animation));
        const double t = 0.2;
        const double before = value.value(t);
        const double slopeBefore = slopeAt(value, t);
        // Without motion at this moment the continuity checks below would hold even for a value
        // that restarts from rest.
        ASSERT_GT(std::abs(slopeBefore), 1); // really in flight
        value.set(-50, t, Transaction::animated(animation));
        EXPECT_NEAR(value.value(t), before, 1e-9);
        EXPECT_NEAR(value.velocity(t), slopeBefore, 1e-3 * std::abs(slopeBefore));
        // The two samples lie at t + 1e-6 and t + 3e-6, both after the retarget, so the slope does
        // not straddle it. The tolerance is wide because the new target already accelerates the
        // value.
        EXPECT_NEAR(slopeAt(value, t + 2e-6), slopeBefore, 2e-2 * std::abs(slopeBefore));
        // And it still arrives.
        EXPECT_NEAR(value.value(t + 10), -50, 1e-2);
        EXPECT_FALSE(value.isAnimating(t + 10));
    }
}

TEST(Animated, SpringEndsWhenSettledAndPointsAndColoursAnimatePerComponent)
{
    Animated<Rgba> colour(Rgba{0, 0, 0, 1});
    // At half time each component has covered half of its own distance: red 0 to 1 gives 0.5,
    // green 0 to 0.5 gives 0.25, alpha 1 to 0 gives 0.5.
    colour.set(Rgba{1, 0.5, 0, 0}, 0, Transaction::animated(Animation::linear(1)));
    const Rgba half = colour.value(0.5);
    EXPECT_NEAR(half.red, 0.5, 1e-12);
    EXPECT_NEAR(half.green, 0.25, 1e-12);
    EXPECT_NEAR(half.alpha, 0.5, 1e-12);

    Animated<double> value(0);
    const Animation spring = Animation::spring(0.5, 0.8);
    value.set(1, 0, Transaction::animated(spring));
    // A spring's state is measured from its target, so going from 0 to 1 starts at displacement -1
    // with no velocity.
    const double settle = spring.spring()->settlingDuration({-1, 0}, 1e-4);
    EXPECT_TRUE(value.isAnimating(settle - 0.01));
    EXPECT_FALSE(value.isAnimating(settle + 0.01));
    value.prune(settle + 0.01);
    EXPECT_EQ(value.value(settle + 0.01), 1);
}

TEST(Animated, ASettledValueStandsExactlyAtItsTargetBeforeAnyPrune)
{
    // A spring's tail never reaches its target by itself; once the value reports it has settled, every
    // later frame must read the same number, or whatever is drawn from it changes without moving.
    const struct {
        Animation animation;
        double from, to;
    } cases[] = {
        {Animation::spring(0.22, 0.88), 1, 0},
        {Animation::spring(0.5, 0.8), 0, 1},
        {Animation::easeOut(0.2), 0.3, 0.9},
    };
    for (const auto& c : cases) {
        Animated<double> value(c.from);
        value.set(c.to, 0, Transaction::animated(c.animation));
        // Steps like a 60 Hz display. The limit of 10 seconds ends the loop for a value that never
        // settles, and the assertion after it turns that into a failure.
        double t = 0;
        while (value.isAnimating(t) && t < 10) t += 1.0 / 60;
        ASSERT_LT(t, 10);
        // Compared exactly on purpose: a tolerance would hide the leftover tail of the spring.
        EXPECT_EQ(value.value(t), c.to);
        EXPECT_EQ(value.value(t + 1), c.to);
        EXPECT_EQ(value.velocity(t), 0);
    }
}

TEST(Spring, BlendedEvolutionMatchesClosedFormAndJoinsItSmoothly)
{
    const SpringState start{1.5, -4};
    // Numerical integration over a blend between nearly equal springs agrees with the closed form.
    Spring target{0.4, 0.7, 0.3};
    // The tiny difference in response leaves the result practically unchanged while the springs
    // are still not equal. The times below fall inside the 0.3 s blend, at its end and after it.
    const Spring almost{0.4 + 1e-9, 0.7, 0};
    for (double t : {0.05, 0.2, 0.3, 0.8}) {
        const SpringState exact = Spring{0.4, 0.7, 0}.evolve(start, t);
        const SpringState blended = target.evolveBlended(almost, start, t);
        EXPECT_NEAR(blended.displacement, exact.displacement, 1e-6) << t;
        EXPECT_NEAR(blended.velocity, exact.velocity, 1e-5) << t;
    }
    // From a stiff spring to a soft one: stiffer than the soft one alone at first, continuous where
    // the blend ends.
    const Spring stiff{0.15, 0.9, 0};
    const Spring soft{0.8, 0.9, 0.25};
    // Released from 1, the stiffer spring is nearer to rest after 0.1 s, so less displacement
    // remains.
    EXPECT_LT(std::abs(soft.evolveBlended(stiff, {1, 0}, 0.1).displacement),
              std::abs(Spring{0.8, 0.9, 0}.evolve({1, 0}, 0.1).displacement));
    const SpringState before = soft.evolveBlended(stiff, {1, 0}, 0.25 - 1e-7);
    const SpringState after = soft.evolveBlended(stiff, {1, 0}, 0.25 + 1e-7);
    EXPECT_NEAR(before.displacement, after.displacement, 1e-5);
    EXPECT_NEAR(before.velocity, after.velocity, 1e-4);
    // Without a blend duration it is the plain spring.
    const Spring plain{0.8, 0.9, 0};
    EXPECT_EQ(plain.evolveBlended(stiff, {1, 0}, 0.1), plain.evolve({1, 0}, 0.1));
}

TEST(Animated, SpringWithBlendDurationTakesOverSmoothlyFromARunningSpring)
{
    Animated<double> value(0);
    value.set(100, 0, Transaction::animated(Animation::spring(0.15, 0.9)));
    const double t = 0.05;
    const double before = value.value(t);
    const double motion = value.velocity(t);
    // Copied before the retarget, so both values carry the same running spring and differ
    // afterwards only in the blend duration.
    Animated<double> unblended = value;
    value.set(-20, t, Transaction::animated(Animation::spring(0.8, 0.9, 0.3)));
    unblended.set(-20, t, Transaction::animated(Animation::spring(0.8, 0.9, 0)));
    EXPECT_NEAR(value.value(t), before, 1e-9);
    EXPECT_NEAR(value.velocity(t), motion, 1e-6 * std::abs(motion));
    // Early on the blended spring is still nearly as stiff as the one it took over from.
    EXPECT_LT(value.value(t + 0.1), unblended.value(t + 0.1));
    EXPECT_NEAR(value.value(t + 10), -20, 1e-2);
    EXPECT_FALSE(value.isAnimating(t + 10));
}

TEST(FramePacer, FramesOnlyWhileAnimatingOrTicking)
{
    EXPECT_DOUBLE_EQ(FramePacer::displayInterval(120), 1.0 / 120);
    // Rates of 0 and 1000 are not taken at their word; both fall back to 60 Hz.
    EXPECT_DOUBLE_EQ(FramePacer::displayInterval(0), 1.0 / 60);
    EXPECT_DOUBLE_EQ(FramePacer::displayInterval(1000), 1.0 / 60);
    // The arguments are whether something animates, the time until the next tick if there is one,
    // and the display interval. With neither animation nor tick there is no next frame at all.
    EXPECT_EQ(FramePacer::nextFrameDelay(false, std::nullopt, 1.0 / 120), std::nullopt);
    EXPECT_DOUBLE_EQ(*FramePacer::nextFrameDelay(true, 1.0 / 30, 1.0 / 120), 1.0 / 120);
    EXPECT_DOUBLE_EQ(*FramePacer::nextFrameDelay(false, 1.0 / 30, 1.0 / 120), 1.0 / 30);
    // A tick due sooner than one display interval is held back to that interval, so a tick of 0
    // cannot make frames follow each other without pause.
    EXPECT_DOUBLE_EQ(*FramePacer::nextFrameDelay(false, 0.001, 1.0 / 120), 1.0 / 120);
    EXPECT_DOUBLE_EQ(*FramePacer::nextFrameDelay(false, 0.0, 1.0 / 60), 1.0 / 60);
}
