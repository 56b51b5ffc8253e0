/*
 * Pins down the motion numbers of the designs: arrival order, delays per seat and layer,
 * durations, springs and start poses. Most tests take a profile from the design table, apply a
 * tuning and compare the results with values worked out by hand. Where no built-in design uses a
 * feature, a copy of a profile is changed in the test, which leaves the table as it is. Changing a
 * table value therefore means updating the expectations here too.
 */
#include "duzi/designs/DuziDesigns.h"
#include "duzi/designs/DuziMotionNames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vorn;

namespace {

// The three factors default to 1, which leaves the table's values as they are, so a test names
// only what it changes.
DuziDesignTuning tuned(double length = 1, double stagger = 1, double overshoot = 1)
{
    return {true, length, stagger, overshoot};
}

// Arrival delays of all seats on layer 0, in seat order.
std::vector<double> lags(const DuziDesignProfile& p, int count, const DuziDesignTuning& t)
{
    std::vector<double> out;
    for (int i = 0; i < count; ++i) out.push_back(p.slotLag(i, count, 0, t));
    return out;
}

std::vector<double> leaveLags(const DuziDesignProfile& p, int count, const DuziDesignTuning& t)
{
    std::vector<double> out;
    for (int i = 0; i < count; ++i) out.push_back(p.slotLeaveLag(i, count, t));
    return out;
}

// The size check leaves only this helper when it fails, which keeps the loop from reading past the
// shorter list; the calling test goes on.
void expectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance = 1e-9)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "seat " << i;
}

// Throws if the animation is a spring, so using it also asserts that the motion is a curve.
double curveDuration(const Animation& a) { return std::get<CurveMotion>(a.motion).duration; }

} // namespace

TEST(DuziArrivalOrder, TurnsOfEightSeats)
{
    // Each list gives the turn of seats 0 to 7, not the seats in order of arrival. fromMiddle is
    // the distance from seat 3, so it reaches 4 on one side only. fromTop lets seats 0 and 7
    // arrive together, then 1 and 6. The scattered turns are each used once.
    const std::pair<DuziArrivalOrder, std::vector<int>> cases[] = {
        {DuziArrivalOrder::sequential, {0, 1, 2, 3, 4, 5, 6, 7}}, {DuziArrivalOrder::reversed, {7, 6, 5, 4, 3, 2, 1, 0}},
        {DuziArrivalOrder::fromMiddle, {3, 2, 1, 0, 1, 2, 3, 4}}, {DuziArrivalOrder::scattered, {3, 2, 1, 0, 7, 6, 5, 4}},
        {DuziArrivalOrder::fromTop, {0, 1, 2, 3, 3, 2, 1, 0}},
    };
    for (const auto& [order, turns] : cases) {
        std::vector<int> got;
        for (int s = 0; s < 8; ++s) got.push_back(position(order, s, 8));
        EXPECT_EQ(got, turns) << static_cast<int>(order);
    }
    EXPECT_EQ(position(DuziArrivalOrder::scattered, 0, 1), 0);
    // Seat 9 of 8 would come out as -2 when reversed; turns are held at 0, so no delay can become
    // negative.
    EXPECT_EQ(position(DuziArrivalOrder::reversed, 9, 8), 0);
    // The highest turn in the order, which is 3 and not 7 here because seats arrive in pairs.
    EXPECT_EQ(topPosition(DuziArrivalOrder::fromTop, 8), 3);
    EXPECT_EQ(topPosition(DuziArrivalOrder::sequential, 0), 0);
}

TEST(DuziDesignProfile, TableHoldsEachDesignsValues)
{
    struct Case {
        DuziThemeKind design;
        double openDuration, closeDuration, fanDelay;
        DuziSignature signature;
        DuziFanRoute route;
        int ratchet;
    };
    const Case cases[] = {
        {DuziThemeKind::original, 0.17, 0.22, 0.025, DuziSignature::awaken, DuziFanRoute::straight, 0},
        {DuziThemeKind::chrome, 0.17, 0.23, 0, DuziSignature::trace, DuziFanRoute::straight, 0},
        {DuziThemeKind::obsidian, 0.16, 0.14, 0.008, DuziSignature::none, DuziFanRoute::arcSpiral, 0},
        {DuziThemeKind::ceramic, 0.28, 0.24, 0.008, DuziSignature::glint, DuziFanRoute::straight, 0},
        {DuziThemeKind::halo, 0.363, 0.363, 0.02, DuziSignature::none, DuziFanRoute::arcSameRadius, 0},
        {DuziThemeKind::console, 0.17, 0.21, 0.047, DuziSignature::boot, DuziFanRoute::straight, 0},
        {DuziThemeKind::dial, 0.2, 0.14, 0.045, DuziSignature::none, DuziFanRoute::straight, 10},
        {DuziThemeKind::solaris, 0.63, 0.63, 0.037, DuziSignature::none, DuziFanRoute::curl, 0},
    };
    for (const auto& c : cases) {
        const auto p = DuziDesigns::of(c.design).motion;
        SCOPED_TRACE(duziCaseName(c.design));
        // Compared exactly, since these values come straight from the table without arithmetic.
        EXPECT_EQ(p.openDuration, c.openDuration);
        EXPECT_EQ(p.closeDuration, c.closeDuration);
        EXPECT_EQ(p.fanDelay, c.fanDelay);
        EXPECT_EQ(p.signature, c.signature);
        EXPECT_EQ(p.fanRoute, c.route);
        EXPECT_EQ(p.ratchetSteps, c.ratchet);
        // Shared by every design.
        EXPECT_EQ(p.openBounce, 0);
        EXPECT_EQ(p.guideDuration, 0.46);
        EXPECT_EQ(p.glyphBounce, 0.3);
        EXPECT_FALSE(p.closesByFade);
    }
    EXPECT_DOUBLE_EQ(DuziDesigns::of(DuziThemeKind::halo).motion.mirrorSpeed, 1 / 0.65);
    EXPECT_EQ(DuziDesigns::of(DuziThemeKind::ceramic).motion.fanClockPace(), 1.7);
    EXPECT_EQ(DuziDesigns::of(DuziThemeKind::original).motion.fanClockPace(), 3);
    // A value outside the enumeration falls back to the original design.
    EXPECT_EQ(DuziDesigns::of(static_cast<DuziThemeKind>(42)).motion, DuziDesigns::of(DuziThemeKind::original).motion);
}

TEST(DuziDesignProfile, HaloSpreadsItsSeatsFromTheTop)
{
    const auto halo = DuziDesigns::of(DuziThemeKind::halo).motion;
    const auto t = tuned();
    // The turn from the top times 0.066: seat 2 has turn 2 and waits 0.132. Leaving uses 3 minus
    // the turn, so the seats that arrived last go first.
    expectNear(lags(halo, 8, t), {0, 0.066, 0.132, 0.198, 0.198, 0.132, 0.066, 0});
    expectNear(leaveLags(halo, 8, t), {0.198, 0.132, 0.066, 0, 0, 0.066, 0.132, 0.198});
    // The duration of 0.363 plus the longest delay of 0.198 is 0.561, and dividing by the mirror
    // speed of 1 / 0.65 gives 0.36465.
    EXPECT_NEAR(halo.mirrorSpan(1, 8, t), 0.36465, 1e-9);
    std::vector<double> mirror;
    for (int i = 0; i < 8; ++i) mirror.push_back(halo.mirrorLag(0, 1, i, 8, 8, t));
    // These are the leaving delays times 0.65, for example 0.198 * 0.65 = 0.1287.
    expectNear(mirror, {0.1287, 0.0858, 0.0429, 0, 0, 0.0429, 0.0858, 0.1287});
}

TEST(DuziDesignProfile, DialClicksSeatsInOneByOneUpToItsCap)
{
    const auto dial = DuziDesigns::of(DuziThemeKind::dial).motion;
    expectNear(lags(dial, 8, tuned()), {0, 0.045, 0.09, 0.135, 0.18, 0.225, 0.27, 0.315});
    expectNear(leaveLags(dial, 8, tuned()), {0.315, 0.27, 0.225, 0.18, 0.135, 0.09, 0.045, 0});
    // Doubled stagger gives 0.09 a seat. Seat 5 waits 0.45, seat 6 would wait 0.54 and is held at
    // 0.5 like those after it.
    const auto twice = lags(dial, 12, tuned(1, 2));
    expectNear({twice.begin(), twice.begin() + 6}, {0, 0.09, 0.18, 0.27, 0.36, 0.45});
    for (std::size_t i = 6; i < 12; ++i) EXPECT_DOUBLE_EQ(twice[i], 0.5) << i;
    EXPECT_DOUBLE_EQ(dial.slotPose(3, 8, std::nullopt).scale, 1.1);
}

TEST(DuziDesignProfile, DesignsWithoutSeatDelaysSpaceOnlyTheirLayers)
{
    for (auto design : {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                        DuziThemeKind::ceramic, DuziThemeKind::console, DuziThemeKind::solaris}) {
        const auto p = DuziDesigns::of(design).motion;
        for (double lag : lags(p, 8, tuned(1, 2))) EXPECT_EQ(lag, 0) << duziCaseName(design);
        for (double lag : leaveLags(p, 8, tuned(1, 2))) EXPECT_EQ(lag, 0) << duziCaseName(design);
        // Layer 2 times the layer delay times the stagger of 2. The hold is added afterwards and
        // does not grow with the stagger.
        EXPECT_DOUBLE_EQ(p.opening(2, tuned(1, 2)).delay, 2 * p.layerDelay * 2 + p.openHold) << duziCaseName(design);
    }
    // A layer of one seat has no delay.
    EXPECT_EQ(DuziDesigns::of(DuziThemeKind::dial).motion.slotLag(0, 1, 0, tuned()), 0);
}

TEST(DuziDesignProfile, GuideFollowingDelaysEaseOutRoundTheRing)
{
    // The flag is switched on in a copy, to test the path on its own with known guide values.
    auto guided = DuziDesigns::of(DuziThemeKind::obsidian).motion;
    guided.slotFollowsGuide = true;
    // The delay is (1 - cbrt(1 - x / 1.12)) * 0.46 with x = seat / 8. Seat 1 gives 0.0178 and seat
    // 7 gives 0.1828. The tolerance is wider because the list is rounded to four places.
    expectNear(lags(guided, 8, tuned()), {0, 0.0178, 0.0371, 0.0585, 0.0823, 0.1096, 0.142, 0.1828}, 5e-5);
    // A single seat on an odd layer is half a seat along.
    EXPECT_NEAR(guided.slotLag(0, 1, 1, tuned()), (1 - std::cbrt(1 - 0.5 / 1.12)) * 0.46, 1e-12);
    EXPECT_DOUBLE_EQ(guided.slotLag(0, 1, 0, tuned()), 0);
    // Departure delays follow 0.3 of the guide time, last arrived first.
    EXPECT_NEAR(guided.slotLeaveLag(0, 8, tuned()), 0.3 * 0.46, 1e-12);
    EXPECT_DOUBLE_EQ(guided.slotLeaveLag(7, 8, tuned()), 0);
}

TEST(DuziDesignProfile, ArrivalIsASpringOnlyWithEnoughBounce)
{
    struct Case {
        DuziThemeKind design;
        double overshoot;
        bool spring;
    };
    // Pairs on both sides of the threshold. The original design has a bounce of 0.5, so an
    // overshoot of 0.05 makes 0.025 and springs, while 0.04 makes 0.02 and stays a curve. Obsidian
    // stays a curve even at 1.6.
    const Case cases[] = {
        {DuziThemeKind::original, 0.05, true},  {DuziThemeKind::original, 0.04, false},
        {DuziThemeKind::chrome, 0.07, true},    {DuziThemeKind::chrome, 0.066, false},
        {DuziThemeKind::ceramic, 0.095, true},  {DuziThemeKind::ceramic, 0.09, false},
        {DuziThemeKind::console, 0.07, true},   {DuziThemeKind::obsidian, 1.6, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DuziDesigns::of(c.design).motion.fanOpening(tuned(1, 1, c.overshoot), 0).isSpring(), c.spring)
            << duziCaseName(c.design) << " " << c.overshoot;

    const auto original = DuziDesigns::of(DuziThemeKind::original).motion;
    const Animation fan = original.fanOpening(tuned(2, 3, 1), 4);
    ASSERT_TRUE(fan.isSpring());
    // The length factor of 2 stretches the spring's response, here to 0.6.
    EXPECT_DOUBLE_EQ(fan.spring()->response, 1.5 * 2 * 0.2);
    EXPECT_DOUBLE_EQ(fan.spring()->dampingFraction, 0.55); // 1 − 0.5 held at 0.55
    // Stagger times fan delay times the index of the item: 3 * 0.025 * 4 = 0.3.
    EXPECT_DOUBLE_EQ(fan.delay, 3 * 0.025 * 4);
    // 1 - 0.5 * 0.8 = 0.6 lies above the floor of 0.55 and is used unchanged.
    EXPECT_DOUBLE_EQ(original.fanOpening(tuned(1, 1, 0.8), 0).spring()->dampingFraction, 0.6);
    // Openings never spring with the built-in tables.
    for (auto design : duziAllCases<DuziThemeKind>()) EXPECT_FALSE(DuziDesigns::of(design).motion.opening(tuned(1, 1, 1.6)).isSpring());
    const auto solaris = DuziDesigns::of(DuziThemeKind::solaris).motion;
    EXPECT_DOUBLE_EQ(curveDuration(solaris.opening(tuned(2))), 1.26);
    // Layer 0 has no layer delay, so what remains is the hold of 0.22, and it grows with the
    // length factor.
    EXPECT_DOUBLE_EQ(solaris.opening(0, tuned(2)).delay, 2 * 0.22);
    EXPECT_EQ(std::get<CurveMotion>(solaris.opening(tuned()).motion).curve, timingCurve(DuziCurve::cubicInOut));
}

TEST(DuziDesignProfile, ContentOpeningAndCloseLength)
{
    const auto original = DuziDesigns::of(DuziThemeKind::original).motion;
    const Animation content = original.contentOpening(tuned());
    ASSERT_TRUE(content.isSpring());
    EXPECT_DOUBLE_EQ(content.spring()->response, 1.35 * 0.17);
    EXPECT_DOUBLE_EQ(content.spring()->dampingFraction, 0.7);
    // The overshoot factor is not allowed below 0.6 here. Even at 0 the content keeps some bounce,
    // with a damping of 0.82.
    EXPECT_DOUBLE_EQ(original.contentOpening(tuned(1, 1, 0)).spring()->dampingFraction, 1 - 0.6 * 0.3);
    EXPECT_FALSE(DuziDesigns::of(DuziThemeKind::halo).motion.contentOpening(tuned()).isSpring());
    // A departure is stretched by at most 1.2, so a length of 2 gives 0.264 and not 0.44.
    // Shortening has no such limit at 0.5.
    EXPECT_DOUBLE_EQ(original.closeLength(tuned(2)), 1.2 * 0.22);
    EXPECT_DOUBLE_EQ(original.closeLength(tuned(0.5)), 0.5 * 0.22);
    // A tuning outside the ranges (set in memory) is used as it is, except the departure's cap.
    EXPECT_DOUBLE_EQ(curveDuration(original.opening(tuned(5))), 5 * 0.17);
}

TEST(DuziDesignProfile, StartPoses)
{
    const auto halo = DuziDesigns::of(DuziThemeKind::halo).motion;
    const auto solaris = DuziDesigns::of(DuziThemeKind::solaris).motion;
    struct Case {
        // Points at the local profiles above, which must outlive the table.
        const DuziDesignProfile* p;
        double angle, rotation;
    };
    // Halo turns a seat to a multiple of 360 by the shorter way: 270 needs 90 more, and 90 goes
    // back by 90. The tie at 180 goes backwards, and angles outside one turn are wrapped first.
    // Solaris uses 90 minus the angle.
    const Case cases[] = {{&halo, 270, 90},  {&halo, 90, -90},  {&halo, 180, -180}, {&halo, -90, 90},
                          {&halo, 630, 90},  {&solaris, 30, 60}, {&solaris, 90, 0}, {&solaris, 0, 90}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.p->slotPose(0, 8, c.angle).rotation, c.rotation) << c.angle;
    EXPECT_DOUBLE_EQ(halo.slotPose(0, 8, std::nullopt).rotation, 0) << "no angle: the swing, which is 0";
    // A value that is not a number is treated like no angle, so it cannot spread into the pose.
    EXPECT_DOUBLE_EQ(halo.slotPose(0, 8, NAN).rotation, 0);

    auto swinging = DuziDesigns::of(DuziThemeKind::original).motion;
    swinging.slotSwing = 40;
    EXPECT_DOUBLE_EQ(swinging.slotPose(0, 5, std::nullopt).rotation, -40);
    // The swing runs from -40 at the first seat to 0 at the last, so the middle of five has half.
    EXPECT_DOUBLE_EQ(swinging.slotPose(2, 5, std::nullopt).rotation, -20);
    EXPECT_DOUBLE_EQ(swinging.slotPose(4, 5, std::nullopt).rotation, 0);
    // A lone seat is first and last at once. It gets no swing, and the division by count - 1 must
    // not be reached with 0.
    EXPECT_DOUBLE_EQ(swinging.slotPose(0, 1, std::nullopt).rotation, 0);

    const auto ceramic = DuziDesigns::of(DuziThemeKind::ceramic).motion;
    EXPECT_DOUBLE_EQ(ceramic.hiddenPose(0).scale, 1.08);
    EXPECT_DOUBLE_EQ(ceramic.hiddenPose(1).scale, 1.11);
    EXPECT_DOUBLE_EQ(ceramic.hiddenPose(2).scale, 1.14);
    EXPECT_EQ(ceramic.hiddenPose(0).opacity, 0);
    auto steep = ceramic;
    steep.layerScaleStep = 0.5;
    steep.layerRotation = 10;
    steep.layerAlternates = true;
    // The step is subtracted per layer: 1.08 - 2 * 0.5 = 0.08, which is held at 0.2. Ceramic's own
    // layers grow by 0.03 because its step is negative.
    EXPECT_DOUBLE_EQ(steep.hiddenPose(2).scale, 0.2);
    // With alternation on, odd layers turn the other way: layer 1 gets -10 and layer 2 gets 2 * 10
    // = 20.
    EXPECT_DOUBLE_EQ(steep.hiddenPose(1).rotation, -10);
    EXPECT_DOUBLE_EQ(steep.hiddenPose(2).rotation, 20);
    EXPECT_DOUBLE_EQ(steep.hiddenPose(-1).rotation, -10) << "a negative layer never counts as odd";
    EXPECT_EQ(ceramic.leavingPose(), (DuziPose{0.96, 0, 0, 0, 0, 0}));
}

TEST(DuziMotionNames, EveryDesignHasItsMotionText)
{
    EXPECT_EQ(motionName(DuziThemeKind::original), "Awaken");
    EXPECT_EQ(motionName(DuziThemeKind::dial), "Bezel click");
    EXPECT_EQ(motionName(DuziThemeKind::solaris), "Alignment");
    EXPECT_EQ(motionSummary(DuziThemeKind::halo),
              "The arcs start stacked at twelve and slide apart round the ring, meeting at six. The fan's arcs slide "
              "out of their parent.");
    // The remaining texts are not compared word for word. A newly added design must have a name
    // and a summary that ends in a full stop.
    for (auto design : duziAllCases<DuziThemeKind>()) {
        EXPECT_FALSE(motionName(design).empty());
        EXPECT_EQ(motionSummary(design).back(), '.');
    }
}
