/*
 * Drives the tray icon's animation on a clock that moves only when a test advances it, so waits
 * and frame times are exact. The animator reads its surroundings through one callback and hands
 * out frame numbers through another; a test changes the sample, calls reevaluate() or an event
 * method, advances the clock and looks at the recorded frames. Frame 0 is the still picture and
 * frames 1 to 36 make a turn. A pause either polls for its own end or waits to be told, depending
 * on its cause.
 */
#include "menubar/DuziStatusIconAnimator.h"

#include "base/FakeScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {
namespace {

// The animator comes last because it is built from the clock and its callbacks use the sample and
// the list; members are destroyed in reverse, so it also goes first. Both callbacks capture this,
// so an Icon must stay where it was built.
struct Icon {
    FakeScheduler clock;
    DuziStatusIconSample sample;
    std::vector<std::pair<double, int>> shown; // (time, frame)
    DuziStatusIconAnimator animator{clock, [this] { return sample; },
                                    [this](int frame) { shown.emplace_back(clock.now(), frame); }};

    // The span includes its start and excludes its end. Frame 0 is left out, so an empty result
    // means that nothing turned, even if the still picture was set again.
    std::vector<int> framesBetween(double from, double to) const
    {
        std::vector<int> frames;
        for (const auto& [t, f] : shown)
            if (t >= from && t < to && f > 0) frames.push_back(f);
        return frames;
    }
};

// Follows one whole cycle: the wait, the turn, the still picture, the rest and the next turn.
TEST(DuziStatusIconAnimator, TurnsAfterThreeSecondsThenRestsSeven)
{
    Icon icon;
    icon.animator.stop();
    icon.animator.reevaluate();
    icon.clock.advance(2.99);
    EXPECT_TRUE(icon.framesBetween(0, 3).empty());
    icon.clock.advance(0.01);
    EXPECT_TRUE(icon.animator.isTurning());
    icon.clock.advance(1.2);
    const std::vector<int> turn = icon.framesBetween(3, 4.2);
    ASSERT_EQ(turn.size(), 36u);
    EXPECT_EQ(turn.front(), 1);
    EXPECT_EQ(turn.back(), 36);
    const auto lastFrame = std::find_if(icon.shown.begin(), icon.shown.end(), [](const auto& s) { return s.second == 36; });
    ASSERT_NE(lastFrame, icon.shown.end());
    EXPECT_NEAR(lastFrame->first - 3, 1.1, 1e-9); // the 36th frame 1.1 s after the start
    EXPECT_EQ(icon.shown.back().second, 0);           // then the still picture
    EXPECT_TRUE(icon.animator.isWaiting());
    // The rest runs from the moment the still picture came back. Counted from the start of the
    // turn at 3 s, seven seconds would end at 10 s, inside the span that must hold no frames.
    const double rested = icon.shown.back().first;
    icon.clock.advance(6.9);
    EXPECT_TRUE(icon.framesBetween(rested, rested + 6.99).empty());
    icon.clock.advance(0.2);
    EXPECT_TRUE(icon.animator.isTurning());

    // The pose is worked out from the frame number alone, so it can be checked without a clock:
    // the scale has grown to 1.1 at frame 18, halfway, and is back to 1 at frame 36.
    const DuziStatusIconPose last = statusIconPose(36);
    EXPECT_NEAR(last.rotation, -std::numbers::pi / 4, 1e-12);
    EXPECT_NEAR(last.scale, 1, 1e-12);
    EXPECT_NEAR(statusIconPose(18).scale, 1.1, 1e-12);
}

TEST(DuziStatusIconAnimator, PauseReasonsInOrder)
{
    // The conditions read in this order: system asleep, screens asleep, session not active, then
    // the sample with screens off, reduced motion, icon visible and idle seconds. Icon visible is
    // the one flag where false is the reason to pause.
    struct Case {
        DuziStatusIconConditions conditions;
        std::optional<std::string> reason;
    };
    const DuziStatusIconSample calm;
    // Down to the first idle row, each row clears the cause that won above it and leaves the
    // weaker ones set, so the table proves which reason wins and not only that each is found.
    const std::vector<Case> cases{
        {{true, true, true, {true, true, false, 999}}, "system asleep"},
        {{false, true, true, {false, true, false, 999}}, "screens asleep"},
        {{false, false, true, {true, true, false, 999}}, "screens asleep"}, // read from the display server
        {{false, false, true, {false, true, false, 999}}, "session not active"},
        {{false, false, false, {false, true, false, 999}}, "reduced motion"},
        {{false, false, false, {false, false, false, 999}}, "tray icon not visible"},
        {{false, false, false, {false, false, true, 300.5}}, "no input"},
        {{false, false, false, {false, false, true, 300}}, std::nullopt}, // strictly more than five minutes
        {{false, false, false, calm}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(statusIconPauseReason(c.conditions, 300), c.reason);
}

TEST(DuziStatusIconAnimator, APauseCutsATurnShortAndTheNextStartsFromTheFirstFrame)
{
    Icon icon;
    icon.animator.reevaluate();
    icon.clock.advance(3.5);
    ASSERT_TRUE(icon.animator.isTurning());
    icon.animator.systemWillSleep();
    EXPECT_EQ(icon.animator.suspendedFor(), "system asleep");
    EXPECT_FALSE(icon.animator.isTurning());
    EXPECT_EQ(icon.shown.back().second, 0);
    icon.clock.advance(60);
    // The span starts just after 3.5 s to leave out the frames drawn before the sleep, and ends at
    // 63.5 s, after a minute in which several cycles would have run.
    EXPECT_TRUE(icon.framesBetween(3.51, 63.5).empty());
    icon.animator.systemDidWake();
    const double woke = icon.clock.now();
    icon.clock.advance(3.05);
    // The cut turn had got some way by 3.5 s. Going on from there would make a higher number the
    // first one after waking.
    EXPECT_EQ(icon.framesBetween(woke, woke + 4).front(), 1);
}

TEST(DuziStatusIconAnimator, NoInputRechecksEveryFourSecondsAndASecondPauseKeepsTheRecheck)
{
    Icon icon;
    icon.sample.idleSeconds = 400;
    icon.animator.reevaluate();
    EXPECT_EQ(icon.animator.suspendedFor(), "no input");
    EXPECT_TRUE(icon.animator.isRechecking());
    icon.clock.advance(2);
    icon.animator.reevaluate(); // the same reason again: the running recheck stays, on its own beat
    EXPECT_TRUE(icon.animator.isRechecking());
    icon.sample.idleSeconds = 1;
    // Had the second reevaluate() started the recheck again, it would come at 6 s, and the pause
    // would still hold here at 4 s.
    icon.clock.advance(2.0); // the first recheck, 4 s after the pause began
    EXPECT_EQ(icon.animator.suspendedFor(), std::nullopt);
    EXPECT_FALSE(icon.animator.isRechecking());
    icon.clock.advance(3.05);
    EXPECT_TRUE(icon.animator.isTurning());

    // A desktop switch ends the pause at once, at most once a second.
    Icon other;
    other.sample.idleSeconds = 400;
    other.animator.reevaluate();
    other.clock.advance(1);
    other.animator.wakeIfIdle(); // still idle: stays paused, the check is noted
    other.sample.idleSeconds = 0;
    other.clock.advance(0.5);
    other.animator.wakeIfIdle(); // too soon after the last one
    EXPECT_EQ(other.animator.suspendedFor(), "no input");
    // The clock now stands at 2.1 s, which is 1.1 s after the check noted at 1 s. The regular
    // recheck is not due before 4 s, so it is wakeIfIdle() that ends the pause.
    other.clock.advance(0.6);
    other.animator.wakeIfIdle();
    EXPECT_EQ(other.animator.suspendedFor(), std::nullopt);
}

// stop() has to forget the reason along with the recheck. If the reason stayed, reevaluate() could
// take the pause for one already under way and leave it without a recheck, and the icon would
// never turn again.
TEST(DuziStatusIconAnimator, ARestartDuringANoInputPauseTurnsAgain)
{
    Icon icon;
    icon.sample.idleSeconds = 400;
    icon.animator.reevaluate();
    ASSERT_TRUE(icon.animator.isRechecking());
    // The program restarts the animator (as it does when the tray comes back).
    icon.animator.stop();
    icon.animator.reevaluate();
    EXPECT_TRUE(icon.animator.isRechecking()); // the pause was decided afresh, with its recheck
    icon.sample.idleSeconds = 0;
    // Four seconds to the recheck that finds input again, three for the usual wait before a turn,
    // and a little more to be inside the turn.
    icon.clock.advance(4 + 3.05);
    EXPECT_TRUE(icon.animator.isTurning());
}

// The same reason has two sources. Screens read as off in the sample send no word when they come
// back, so the animator must look again; an announced sleep is ended by screensDidWake() and needs
// no polling.
TEST(DuziStatusIconAnimator, ScreensReadAsOffAreRecheckedButAnnouncedSleepWaitsForItsWake)
{
    Icon icon;
    icon.sample.screensOff = true;
    icon.animator.reevaluate();
    EXPECT_EQ(icon.animator.suspendedFor(), "screens asleep");
    EXPECT_TRUE(icon.animator.isRechecking());
    icon.sample.screensOff = false;
    icon.clock.advance(4 + 3.05);
    EXPECT_TRUE(icon.animator.isTurning());

    Icon announced;
    announced.animator.screensDidSleep();
    EXPECT_EQ(announced.animator.suspendedFor(), "screens asleep");
    EXPECT_FALSE(announced.animator.isRechecking());
    announced.animator.screensDidWake();
    announced.clock.advance(3.05);
    EXPECT_TRUE(announced.animator.isTurning());
}

TEST(DuziStatusIconAnimator, ReducedMotionHoldsStillUntilItIsOff)
{
    Icon icon;
    icon.sample.reduceMotion = true;
    icon.animator.reevaluate();
    icon.clock.advance(30);
    EXPECT_TRUE(icon.framesBetween(0, 30).empty());
    // Reduced motion is not polled, so whoever learns that the setting changed must call
    // reevaluate(), as the test does below.
    EXPECT_FALSE(icon.animator.isRechecking());
    icon.sample.reduceMotion = false;
    icon.animator.reevaluate();
    icon.clock.advance(3.05);
    EXPECT_TRUE(icon.animator.isTurning());
}

} // namespace
} // namespace vorn
