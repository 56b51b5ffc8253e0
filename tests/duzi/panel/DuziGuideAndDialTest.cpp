#include "duzi/panel/DuziDialMarker.h"
#include "duzi/panel/DuziDialMarkerTrack.h"
#include "duzi/panel/DuziDialRatchet.h"
#include "duzi/panel/DuziTraceSeat.h"

#include "base/FakeScheduler.h"

#include "PanelTestPrinters.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vorn;

TEST(DuziTraceSeat, SwellFollowsTheHead)
{
    EXPECT_GT(DuziTraceSeat::swell(0.01, 0), 0) << "a seat at twelve swells at once";
    EXPECT_EQ(DuziTraceSeat::swell(0, 0), 0);
    EXPECT_EQ(DuziTraceSeat::swell(1, 0), 1);
    // The last seat waits until the eased progress passes 1/1.12 and is full at the end.
    const double eased = 1 / 1.12; // e = 1 − (1 − c)³ → c = 1 − cbrt(1 − e)
    const double c = 1 - std::cbrt(1 - eased);
    EXPECT_NEAR(DuziTraceSeat::swell(c, 1), 0, 1e-9);
    EXPECT_GT(DuziTraceSeat::swell(c + 0.05, 1), 0);
    EXPECT_DOUBLE_EQ(DuziTraceSeat::swell(1, 1), 1);
    EXPECT_EQ(DuziTraceSeat::swell(NAN, 0.5), 0);

    // A symbol stays invisible until its seat is half swollen.
    for (double p = 0; p <= 1.0001; p += 0.01) {
        const double s = DuziTraceSeat::swell(p, 0.4);
        const auto body = DuziTraceSeat{p, 0.4, false, {}}.look();
        const auto glyph = DuziTraceSeat{p, 0.4, true, {}}.look();
        EXPECT_NEAR(body.scale, 0.3 + 0.7 * s, 1e-12);
        EXPECT_NEAR(body.opacity, s, 1e-12);
        EXPECT_EQ(glyph.scale, 1);
        if (s <= 0.5) {
            EXPECT_EQ(glyph.opacity, 0) << p;
        }
    }
}

TEST(DuziTraceSeatRun, RunsForwardWhenShownAndBackWhenHidden)
{
    DuziTraceSeatRun run{false, true, 0.3, false, {}, 0.46, 0.1};
    EXPECT_EQ(run.seat(), std::nullopt);
    run.active = true;
    ASSERT_TRUE(run.seat());
    EXPECT_EQ(run.seat()->progress, 1);
    EXPECT_EQ(run.seat()->fraction, 0.3);
    EXPECT_EQ(run.animation(), Animation::linear(0.46).delayed(0.1));
    run.shown = false;
    EXPECT_EQ(run.seat()->progress, 0);
    EXPECT_EQ(run.animation(), Animation::easeIn(0.14));
}

TEST(DuziDialRatchet, TurnsNotchByNotch)
{
    struct Case {
        int steps;
        double time, degrees;
    };
    const Case cases[] = {
        {10, 0, 0}, {10, 0.047, 36}, {10, 0.5, 360}, {10, 5, 360},
        {10, 0.05 + 0.047, 72}, {1, 0.047, 360}, {0, 0.047, 360}, {0, 0.02, 360 * (1 - std::pow(1 - 0.02 / 0.047, 3))},
    };
    for (const auto& c : cases)
        EXPECT_NEAR((DuziDialRatchet{c.time, c.steps, 0.05, 0}).rotationDegrees(), c.degrees, 1e-9)
            << c.steps << " at " << c.time;
    EXPECT_NEAR(DuziDialRatchet::length(10, 0.05, 0), 0.515, 1e-12);
    EXPECT_NEAR(DuziDialRatchet::length(0, 0.05, 0.1), 0.1 + 0.05 + 0.015, 1e-12);
    EXPECT_EQ((DuziDialRatchet{0.3, 10, 0.05, 0.31}).rotationDegrees(), 0) << "before the offset";
    EXPECT_EQ((DuziDialRatchet{1, 10, 0, 0}).rotationDegrees(), 360) << "no period: one jump";
}

TEST(DuziDialMarker, WedgePointsInwardAtTwelveAndTurns)
{
    const DuziDialMarker marker{0, 100, 2};
    const auto t = marker.triangle({400, 400});
    EXPECT_EQ(t[0], (DuziPoint{200, 200 - 127}));
    EXPECT_EQ(t[1], (DuziPoint{192, 200 - 141}));
    EXPECT_EQ(t[2], (DuziPoint{208, 200 - 141}));
    EXPECT_EQ(marker.colour, (Rgba{1.0, 0.42, 0.24, 1}));
    const auto turned = DuziDialMarker{90, 100, 2}.triangle({400, 400});
    EXPECT_NEAR(turned[0].x, 327, 1e-9);
    EXPECT_NEAR(turned[0].y, 200, 1e-9);
}

namespace {

struct MarkerTrack : ::testing::Test {
    FakeScheduler scheduler;
    DuziDialMarkerTrack track{scheduler, 150, 1};
    std::vector<DuziDialMarkerTrack::Update> updates;

    MarkerTrack()
    {
        track.onUpdate = [this](const DuziDialMarkerTrack::Update& u) { updates.push_back(u); };
    }
};

} // namespace

TEST_F(MarkerTrack, ShowingResetsWithoutAnimationAndFades)
{
    track.setShown(true);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0], (DuziDialMarkerTrack::Update{0.0, 0.0, std::nullopt, std::nullopt}));
    EXPECT_EQ(updates[1].opacity, 1.0);
    EXPECT_EQ(updates[1].animation, Animation::easeOut(0.2));
    track.setShown(false);
    EXPECT_EQ(updates.back().animation, Animation::easeOut(0.08));
    EXPECT_EQ(track.opacity(), 0);
}

TEST_F(MarkerTrack, TurnsTheShorterWayPastThreeSixty)
{
    track.setShown(true);
    track.setTarget(DuziDialMarkerTarget{350, 150});
    EXPECT_DOUBLE_EQ(track.angle(), -10);
    track.setTarget(DuziDialMarkerTarget{10, 150});
    EXPECT_DOUBLE_EQ(track.angle(), 10);
    track.setTarget(DuziDialMarkerTarget{350, 150});
    track.setTarget(DuziDialMarkerTarget{340, 150});
    track.setTarget(DuziDialMarkerTarget{190, 150});
    EXPECT_DOUBLE_EQ(track.angle(), -170);
    EXPECT_EQ(updates.back().animation, Animation::spring(0.3, 0.85, 0));
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "no lift change: angle and lift together";
}

TEST_F(MarkerTrack, LiftsBeforeTurningOutwardAndTurnsBeforeSettlingInward)
{
    track.setShown(true);
    track.setTarget(DuziDialMarkerTarget{90, 190});
    EXPECT_DOUBLE_EQ(track.lift(), 40);
    EXPECT_DOUBLE_EQ(track.angle(), 0) << "the turn waits";
    scheduler.advance(0.089);
    EXPECT_DOUBLE_EQ(track.angle(), 0);
    scheduler.advance(0.002);
    EXPECT_DOUBLE_EQ(track.angle(), 90);

    track.setTarget(DuziDialMarkerTarget{180, 100}); // inward, below the rest radius: lift 0
    EXPECT_DOUBLE_EQ(track.angle(), 180);
    EXPECT_DOUBLE_EQ(track.lift(), 40);
    scheduler.advance(0.1);
    EXPECT_DOUBLE_EQ(track.lift(), 0);
}

TEST_F(MarkerTrack, ANewerTargetCancelsTheDelayedStep)
{
    track.setShown(true);
    track.setTarget(DuziDialMarkerTarget{90, 200});
    scheduler.advance(0.05);
    track.setTarget(DuziDialMarkerTarget{270, 260});
    scheduler.advance(0.2);
    EXPECT_DOUBLE_EQ(track.angle(), -90) << "only the second target's turn applied";
    EXPECT_DOUBLE_EQ(track.lift(), 110);
    for (const auto& u : updates) EXPECT_NE(u.angle, std::optional<double>(90.0));
}

TEST_F(MarkerTrack, HiddenOrAbsentTargetsDoNothing)
{
    track.setTarget(DuziDialMarkerTarget{90, 150});
    EXPECT_TRUE(updates.empty());
    track.setShown(true);
    updates.clear();
    track.setTarget(std::nullopt);
    track.setTarget(DuziDialMarkerTarget{NAN, 150});
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(track.angle(), 0);
}
