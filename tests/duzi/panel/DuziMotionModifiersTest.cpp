#include "duzi/panel/DuziArrivalFx.h"
#include "duzi/panel/DuziFanPath.h"
#include "duzi/panel/DuziFanPose.h"
#include "duzi/panel/DuziPoseEffect.h"
#include "duzi/panel/DuziSeatArrivalOpacity.h"
#include "duzi/panel/DuziTetherReveal.h"

#include "PanelTestPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vorn;

namespace {

constexpr double kPi = std::numbers::pi;

void expectPoint(DuziPoint actual, DuziPoint expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

DuziPoint polar(double radians, double r) { return {r * std::cos(radians), r * std::sin(radians)}; }

} // namespace

TEST(DuziArrivalFx, AddsNothingAtRest)
{
    EXPECT_EQ(DuziArrivalFx{}.effect(), std::nullopt);
    EXPECT_EQ((DuziArrivalFx{-1, 0}).effect(), std::nullopt);
    EXPECT_EQ((DuziArrivalFx{0, 0.2}).effect(), (DuziArrivalFx::Effect{0, 0.2}));
    EXPECT_EQ((DuziArrivalFx{3, 0}).effect(), (DuziArrivalFx::Effect{3, 0}));
}

TEST(DuziPoseEffect, ScalesAboutTheAnchorButTurnsAboutTheCentre)
{
    const DuziSize bounds{100, 40};
    DuziPoseEffect top{{2, 0, 0, 0, 0, 1}, DuziUnitPoint::top()};
    // Scaled about the top edge: the top middle stays put, the centre moves down.
    expectPoint(top.transform(bounds).map({50, 0}), {50, 0});
    expectPoint(top.transform(bounds).map({50, 20}), {50, 40});
    DuziPoseEffect turned{{1, 90, 5, 0, 0, 1}, DuziUnitPoint::top()};
    // 90° clockwise about the centre (50, 20), then 5 down: the top middle goes to the right of the centre.
    expectPoint(turned.transform(bounds).map({50, 0}), {70, 25});
    expectPoint(DuziPoseEffect{}.transform(bounds).map({13, 7}), {13, 7});
}

TEST(DuziFanPose, ScaleTurnThenShift)
{
    const DuziFanPose pose{0.5, 180, 4, {10, -3}, DuziUnitPoint::center()};
    // (0, 0) → scaled about (20, 20) to (10, 10) → turned 180° about (20, 20) to (30, 30) → shifted by (10, 1).
    expectPoint(pose.transform({40, 40}).map({0, 0}), {40, 31});
    EXPECT_EQ(pose.identity(), (DuziFanPose{1, 0, 0, {}, DuziUnitPoint::center()}));
    expectPoint(pose.identity().transform({40, 40}).map({3, 4}), {3, 4});
}

TEST(DuziSeatArrivalOpacity, InstantSeatsSwitchThemselves)
{
    DuziSeatArrivalOpacity plain{true, 0.55, false, 0.2, false, std::nullopt, false};
    EXPECT_EQ(plain.opacity(), 0.55);
    EXPECT_EQ(plain.change(), (DuziSeatArrivalOpacity::Change{false, std::nullopt}));
    DuziSeatArrivalOpacity dial{false, 0, true, 0.135, false, std::nullopt, false};
    EXPECT_EQ(dial.opacity(), 1);
    EXPECT_EQ(dial.change().animation, Animation::linear(0.03).delayed(0.135));
    dial.glass = true;
    EXPECT_EQ(dial.change().animation, Animation::linear(0.001).delayed(0.135));
    dial.leaving = true;
    EXPECT_EQ(dial.change(), (DuziSeatArrivalOpacity::Change{true, std::nullopt})) << "no leave animation: at once";
    dial.leaveAnimation = Animation::easeIn(0.1);
    EXPECT_EQ(dial.change().animation, Animation::easeIn(0.1));
}

TEST(DuziFanPath, ArrivesExactlyAtItsPlaceForEveryKind)
{
    const DuziPoint parent = polar(-kPi / 2, 80);
    const DuziPoint place = polar(-kPi / 3, 150);
    for (auto kind : {DuziFanPath::Kind::seatArc, DuziFanPath::Kind::glyphArc, DuziFanPath::Kind::curl})
        for (double progress : {1.0, 1.5}) {
            const auto at = DuziFanPath{progress, kind, parent, place, false, 60}.resolve();
            expectPoint(at.offset, {0, 0});
            EXPECT_NEAR(at.rotation, 0, 1e-12);
        }
}

TEST(DuziFanPath, StartsAtTheParent)
{
    const DuziPoint parent = polar(-kPi / 2, 80);
    const DuziPoint place = polar(-kPi / 3, 150);
    // seatArc: the seat layer is ring-sized, so the seat's point `place` moves by the offset and then
    // turns about the ring's centre by the rotation.
    for (double progress : {0.0, -2.0}) {
        const auto seat = DuziFanPath{progress, DuziFanPath::Kind::seatArc, parent, place, false, 0}.resolve();
        const DuziPoint moved = place + seat.offset;
        const double c = std::cos(seat.rotation), s = std::sin(seat.rotation);
        expectPoint({moved.x * c - moved.y * s, moved.x * s + moved.y * c}, parent);
        const auto same = DuziFanPath{progress, DuziFanPath::Kind::seatArc, parent, place, true, 0}.resolve();
        const DuziPoint sameMoved = place + same.offset;
        EXPECT_NEAR(sameMoved.length(), 150, 1e-9) << "travels at the place's radius";
        const auto glyph = DuziFanPath{progress, DuziFanPath::Kind::glyphArc, parent, place, false, 0}.resolve();
        expectPoint(place + glyph.offset, parent);
        EXPECT_EQ(glyph.rotation, 0);
        const auto curl = DuziFanPath{progress, DuziFanPath::Kind::curl, parent, place, false, 60}.resolve();
        expectPoint(place + curl.offset, parent);
    }
}

TEST(DuziFanPath, TakesTheShorterWayAcrossTheBackOfTheCircle)
{
    const double deg = kPi / 180;
    const DuziPoint parent = polar(170 * deg, 100);
    const DuziPoint place = polar(-170 * deg, 100);
    const auto half = DuziFanPath{0.5, DuziFanPath::Kind::glyphArc, parent, place, false, 0}.resolve();
    expectPoint(place + half.offset, polar(180 * deg, 100)); // halfway along 20°, not 340°
    const auto start = DuziFanPath{0, DuziFanPath::Kind::seatArc, parent, place, false, 0}.resolve();
    EXPECT_NEAR(start.rotation, -20 * deg, 1e-12); // from 190° back to 170°
    // Halfway along a curl the twist is half unwound.
    const DuziPoint p{0, -50}, q{0, -150};
    const auto curl = DuziFanPath{0.5, DuziFanPath::Kind::curl, p, q, false, 90}.resolve();
    const double phi = 45 * deg;
    expectPoint(q + curl.offset, p + DuziPoint{100 * std::sin(phi), -100 * std::cos(phi)} * 0.5);
}

TEST(DuziTetherReveal, GrowsFromStartToEnd)
{
    const DuziTetherReveal reveal{0, {10, 10}, {110, 10}};
    EXPECT_EQ(reveal.clip().segment(), (DuziTetherReveal::TetherClip::Segment{{10, 10}, {10, 10}})) << "a round dot";
    EXPECT_EQ((DuziTetherReveal{0.25, {10, 10}, {110, 10}}).clip().segment().to, (DuziPoint{35, 10}));
    EXPECT_EQ((DuziTetherReveal{7, {10, 10}, {110, 10}}).clip().segment().to, (DuziPoint{110, 10}));
    EXPECT_EQ((DuziTetherReveal{NAN, {10, 10}, {110, 10}}).clip().segment().to, (DuziPoint{10, 10}));
    EXPECT_EQ(DuziTetherReveal::TetherClip::width, 40);
}
