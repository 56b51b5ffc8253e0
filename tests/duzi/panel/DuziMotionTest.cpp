#include "duzi/panel/DuziMotion.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

DuziMotion motion(DuziThemeKind design, bool enabled = true, std::optional<DuziDesignTuning> tuning = std::nullopt)
{
    DuziMotionSettings settings = DuziMotionSettings::standard();
    settings.enabled = enabled;
    if (tuning) settings.designs[std::string(duziCaseName(design))] = *tuning;
    return DuziMotion(settings, design);
}

double duration(const Animation& a) { return std::get<CurveMotion>(a.motion).duration; }
TimingCurve curveOf(const Animation& a) { return std::get<CurveMotion>(a.motion).curve; }

const DuziFanRoutePoints kRoute{{0, -80}, {30, -150}};

} // namespace

TEST(DuziMotion, WorkedClosingAndOpeningTimes)
{
    struct Case {
        DuziThemeKind design;
        int layers;
        double leave;
    };
    const Case cases[] = {
        {DuziThemeKind::original, 1, 1.4 / 2 / 3.3 + 0.1}, // the signature clock runs back
        {DuziThemeKind::chrome, 1, 0.25},
        {DuziThemeKind::chrome, 3, 0.2908},
        {DuziThemeKind::dial, 1, 0.535}, // mirrored
        {DuziThemeKind::halo, 1, 0.36465 + 0.1 + 0.02},
        {DuziThemeKind::solaris, 1, 0.6 * 0 + 0.63 + 0.02}, // reverses on close: not capped at 0.5
        {DuziThemeKind::console, 3, std::min(1.35 + 0.17 * 2, 1.7) / 1.17 / 1.3 + 0.1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(motion(c.design).leaveDuration(c.layers, 8), c.leave, 1e-9) << duziCaseName(c.design);
    EXPECT_NEAR(motion(DuziThemeKind::chrome).arrivalSpan(1, 8), 0.153, 1e-12);
    EXPECT_NEAR(motion(DuziThemeKind::dial).arrivalSpan(1, 8), 0.495, 1e-12);
    EXPECT_NEAR(motion(DuziThemeKind::solaris).arrivalSpan(0, 1), 0.22 + 0.9 * 0.63, 1e-12);
}

TEST(DuziMotion, LastRuleIsCappedUnlessTheCloseReverses)
{
    for (auto design : duziAllCases<DuziThemeKind>())
        for (int layers = 0; layers <= 3; ++layers) {
            const auto m = motion(design, true, DuziDesignTuning{true, 2.5, 2, 1});
            const auto p = m.profile();
            const bool lastRule = !(p.signature != DuziSignature::none && p.reversesClock) && !p.mirrorsOnClose;
            if (lastRule && !p.reversesOnClose) {
                EXPECT_LE(m.leaveDuration(layers, 12), 0.5) << duziCaseName(design);
            }
            EXPECT_LE(m.reverseStart(layers), 1.7);
        }
    EXPECT_GT(motion(DuziThemeKind::dial).leaveDuration(1, 12), 0.5) << "mirrored closes are not capped";
}

TEST(DuziMotion, MotionOffGivesNothingButRoleAnimationsFollowTheSettings)
{
    const DuziMotion off = motion(DuziThemeKind::halo, false);
    const DuziMotion tunedOff = motion(DuziThemeKind::halo, true, DuziDesignTuning{false, 1, 1, 1});
    for (const DuziMotion* m : {&off, &tunedOff}) {
        EXPECT_FALSE(m->designMoves());
        EXPECT_FALSE(m->arrival());
        EXPECT_FALSE(m->arrival(1));
        EXPECT_FALSE(m->arrival(1, 2, 8));
        EXPECT_FALSE(m->contentArrival(0, 0, 8));
        EXPECT_FALSE(m->departure());
        EXPECT_FALSE(m->departure(1, 8));
        EXPECT_FALSE(m->departure(0, 1, 0, 8, 8));
        EXPECT_FALSE(m->seatLeaveFade(0, 1, 0, 8, 8));
        EXPECT_FALSE(m->contentDeparture(0, 1, 0, 8, 8));
        EXPECT_FALSE(m->fanOpen());
        EXPECT_FALSE(m->fanClose());
        EXPECT_EQ(m->closeDuration(), 0);
        EXPECT_EQ(m->arrivalSpan(2, 8), 0);
        EXPECT_EQ(m->leaveDuration(2, 8), 0);
        EXPECT_EQ(m->pose(DuziArrivalPhase::hidden, 0), DuziPose::shown());
        EXPECT_TRUE(m->fanTransition(0, 3, {}, false, false, false, {0, -10}, std::nullopt, kRoute).isIdentity());
        EXPECT_TRUE(m->fanPlateFade(false).isIdentity());
        EXPECT_FALSE(m->closesByFade());
        EXPECT_FALSE(m->reversesClock());
    }
    EXPECT_EQ(motion(DuziThemeKind::original, false).signature(), DuziSignature::none);
    EXPECT_FALSE(off.highlight());
    EXPECT_FALSE(off.iconLifts());
    // Tuned off, the roles still animate.
    EXPECT_TRUE(tunedOff.highlight());
    EXPECT_TRUE(tunedOff.caption());
    EXPECT_TRUE(tunedOff.iconLifts());
    ASSERT_TRUE(tunedOff.iconLift());
    EXPECT_DOUBLE_EQ(tunedOff.iconLift()->spring()->response, 1.6 * 0.12);
    EXPECT_FALSE(tunedOff.windowPages()) << "off in the standard settings";
    // The signature clock ignores the switches but keeps the length.
    EXPECT_DOUBLE_EQ(motion(DuziThemeKind::original, false).reverseSpan(1), 1.4 / 2 / 3.3);
    EXPECT_DOUBLE_EQ(duration(motion(DuziThemeKind::original, true, DuziDesignTuning{false, 2, 1, 1}).reverseAnimation(1)),
                     2 * 1.4 / 2 / 3.3);
}

TEST(DuziMotion, RoleAnimationsNeedAStyleAndALength)
{
    DuziMotionSettings settings = DuziMotionSettings::standard();
    settings.caption = {true, DuziArrival::fade, 0.001};
    settings.highlight = {true, DuziArrival::instant, 0.3};
    settings.iconLift = {false, DuziArrival::spring, 0.3};
    settings.windowPages = {true, DuziArrival::bloom, 0.2};
    const DuziMotion m(settings, DuziThemeKind::original);
    EXPECT_FALSE(m.caption());
    EXPECT_FALSE(m.highlight());
    EXPECT_FALSE(m.iconLift());
    EXPECT_FALSE(m.iconLifts());
    ASSERT_TRUE(m.windowPages());
    EXPECT_DOUBLE_EQ(duration(*m.windowPages()), 1.25 * 0.2);
    EXPECT_EQ(curveOf(*m.windowPages()), TimingCurve::bezier(0.16, 0.9, 0.24, 1.0));
}

TEST(DuziMotion, PosesOnlyForDesignsWithoutSignature)
{
    EXPECT_EQ(motion(DuziThemeKind::original).pose(DuziArrivalPhase::hidden, 0), DuziPose::shown()) << "awaken";
    const auto obsidian = motion(DuziThemeKind::obsidian);
    EXPECT_EQ(obsidian.pose(DuziArrivalPhase::hidden, 1), (DuziPose{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(obsidian.pose(DuziArrivalPhase::leaving, 0), (DuziPose{0.88, 0, 0, 0, 0, 0}));
    EXPECT_EQ(obsidian.pose(DuziArrivalPhase::shown, 2), DuziPose::shown());
}

TEST(DuziMotion, SeatArrivalsCarryLayerHoldAndSeatDelays)
{
    const auto dial = motion(DuziThemeKind::dial, true, DuziDesignTuning{true, 1, 2, 1});
    EXPECT_DOUBLE_EQ(dial.arrival(2, 3, 8)->delay, 0.03 * 2 * 2 + 2 * 0.045 * 3);
    const auto solaris = motion(DuziThemeKind::solaris, true, DuziDesignTuning{true, 2, 1, 1});
    EXPECT_DOUBLE_EQ(solaris.arrival(0)->delay, 0.44);
    EXPECT_DOUBLE_EQ(solaris.arrival(0, 5, 8)->delay, 0.44);
    EXPECT_DOUBLE_EQ(solaris.arrival()->delay, 0);
    // Content arrives with its seat when the design has no pop or content delay.
    EXPECT_EQ(dial.contentArrival(1, 2, 8), dial.arrival(1, 2, 8));
}

TEST(DuziMotion, SeatDepartures)
{
    // Mirrored (dial): the mirror curve over T, after the mirror lag; the fade in its last 0.03 s.
    const auto dial = motion(DuziThemeKind::dial);
    const auto leave = dial.departure(0, 1, 0, 8, 8);
    ASSERT_TRUE(leave);
    EXPECT_EQ(curveOf(*leave), TimingCurve::bezier(0.32, 0, 0.67, 0));
    EXPECT_DOUBLE_EQ(duration(*leave), 0.2);
    EXPECT_NEAR(leave->delay, 0.315, 1e-12) << "the first to arrive leaves last";
    const auto fade = dial.seatLeaveFade(0, 1, 0, 8, 8);
    EXPECT_DOUBLE_EQ(duration(*fade), 0.03);
    EXPECT_NEAR(fade->delay, 0.315 + 0.2 - 0.03, 1e-12);
    const auto whole = dial.departure(1, 8);
    EXPECT_NEAR(whole->delay, 0.515 - 0.2, 1e-12);
    // Halo closes with a fade after the mirrored span.
    const auto halo = motion(DuziThemeKind::halo).departure(1, 8);
    EXPECT_EQ(curveOf(*halo), TimingCurve::easeOut());
    EXPECT_DOUBLE_EQ(duration(*halo), 0.1);
    EXPECT_NEAR(halo->delay, 0.36465, 1e-9);
    // Settle (console, three layers): outer layers first.
    const auto console = motion(DuziThemeKind::console, true, DuziDesignTuning{true, 2, 1, 1});
    const auto inner = console.departure(0, 3, 0, 8, 8);
    EXPECT_EQ(curveOf(*inner), TimingCurve::bezier(0.5, 0, 0.85, 0.45));
    EXPECT_DOUBLE_EQ(duration(*inner), 1.2 * 0.21);
    EXPECT_NEAR(inner->delay, 0.6 * 0.034 * 2, 1e-12);
    EXPECT_DOUBLE_EQ(console.departure(2, 3, 0, 8, 8)->delay, 0);
    // Solaris replays its opening curve backwards.
    EXPECT_EQ(curveOf(*motion(DuziThemeKind::solaris).departure(0, 1, 0, 8, 8)), timingCurve(DuziCurve::cubicInOut));
    EXPECT_EQ(motion(DuziThemeKind::solaris).contentDeparture(0, 1, 0, 8, 8),
              motion(DuziThemeKind::solaris).departure(0, 1, 0, 8, 8));
}

TEST(DuziMotion, FanTransitionOfAStraightSpringyDesign)
{
    const auto original = motion(DuziThemeKind::original);
    const auto t = original.fanTransition(2, 5, DuziUnitPoint::center(), false, false, false, {0, -12}, std::nullopt,
                                          kRoute);
    const auto* opacity = t.find<DuziTransition::Opacity>(true);
    const auto* pose = t.find<DuziTransition::Pose>(true);
    ASSERT_TRUE(opacity && pose);
    EXPECT_EQ(t.find<DuziTransition::Path>(true), nullptr) << "straight route";
    EXPECT_EQ(opacity->animation, pose->animation) << "no separate fade";
    ASSERT_TRUE(pose->animation->isSpring());
    EXPECT_DOUBLE_EQ(pose->animation->delay, 0.025 * 2);
    const auto& active = std::get<DuziTransition::Pose>(pose->effect).active;
    EXPECT_EQ(active.scale, 0.84);
    EXPECT_EQ(active.shift, (DuziSize{0, -12}));
    EXPECT_EQ(std::get<DuziTransition::Pose>(pose->effect).identity, (DuziFanPose{1, 0, 0, {}, DuziUnitPoint::center()}));
    const auto* out = t.find<DuziTransition::Opacity>(false);
    ASSERT_TRUE(out && out->animation);
    EXPECT_DOUBLE_EQ(duration(*out->animation), 0.12);
    EXPECT_EQ(curveOf(*out->animation), TimingCurve::easeIn());
    // A launch offset replaces the travel.
    const auto launched = original.fanTransition(0, 5, {}, false, false, false, {0, -12}, DuziSize{5, 5}, std::nullopt);
    EXPECT_EQ(std::get<DuziTransition::Pose>(launched.find<DuziTransition::Pose>(true)->effect).active.shift,
              (DuziSize{5, 5}));
}

TEST(DuziMotion, FanTransitionOfTheCurlRoute)
{
    const auto solaris = motion(DuziThemeKind::solaris);
    const auto seat = solaris.fanTransition(1, 4, {}, false, false, false, {0, -12}, std::nullopt, kRoute);
    const auto* path = seat.find<DuziTransition::Path>(true);
    ASSERT_TRUE(path);
    const auto& active = std::get<DuziTransition::Path>(path->effect).active;
    EXPECT_EQ(active.kind, DuziFanPath::Kind::curl);
    EXPECT_EQ(active.twist, 60);
    EXPECT_EQ(active.progress, 0);
    EXPECT_EQ(std::get<DuziTransition::Path>(path->effect).identity.progress, 1);
    EXPECT_EQ(std::get<DuziTransition::Pose>(seat.find<DuziTransition::Pose>(true)->effect).active.shift, DuziSize{})
        << "the route carries the movement";
    // Separate linear fade over the fade share, after the item's own delay.
    const auto* fade = seat.find<DuziTransition::Opacity>(true);
    EXPECT_DOUBLE_EQ(duration(*fade->animation), 0.19 * 0.2);
    EXPECT_DOUBLE_EQ(fade->animation->delay, 0.037);
    // Removal: back along the curl, the last to arrive first.
    const auto* back = seat.find<DuziTransition::Path>(false);
    ASSERT_TRUE(back);
    const double Tc = std::max(0.19 * 0.45, 0.08);
    EXPECT_DOUBLE_EQ(duration(*back->animation), Tc);
    EXPECT_DOUBLE_EQ(back->animation->delay, 0.037 * 2 * 0.45);
    const auto* gone = seat.find<DuziTransition::Opacity>(false);
    EXPECT_DOUBLE_EQ(gone->animation->delay, 0.65 * Tc + 0.037 * 2 * 0.45);
    // A fan of one item: no removal delay.
    const auto one = solaris.fanTransition(0, 1, {}, false, false, false, {}, std::nullopt, kRoute);
    EXPECT_EQ(one.find<DuziTransition::Path>(false)->animation->delay, 0);
    // Instant exit: a plain opacity that follows the surrounding change; the glyph with its seat fades at once.
    const auto instant = solaris.fanTransition(0, 3, {}, true, true, false, {}, std::nullopt, kRoute);
    ASSERT_EQ(instant.removal.size(), 1u);
    EXPECT_FALSE(instant.removal[0].animation);
    EXPECT_DOUBLE_EQ(duration(*instant.find<DuziTransition::Opacity>(true)->animation), 0.001);
}

TEST(DuziMotion, FanTransitionPathKindsAndGlyphLag)
{
    const auto halo = motion(DuziThemeKind::halo);
    auto kind = [&](bool glyph, bool slides) {
        const auto t = halo.fanTransition(0, 3, {}, false, glyph, slides, {}, std::nullopt, kRoute);
        return std::get<DuziTransition::Path>(t.find<DuziTransition::Path>(true)->effect).active;
    };
    EXPECT_EQ(kind(false, false).kind, DuziFanPath::Kind::seatArc);
    EXPECT_EQ(kind(true, false).kind, DuziFanPath::Kind::glyphArc);
    EXPECT_EQ(kind(false, true).kind, DuziFanPath::Kind::glyphArc);
    EXPECT_TRUE(kind(false, false).sameRadius);
    EXPECT_EQ(kind(false, false).progress, 0.55);
    // Without a route the arc designs fall back to the pose alone.
    EXPECT_EQ(halo.fanTransition(0, 3, {}, false, false, false, {}, std::nullopt, std::nullopt)
                  .find<DuziTransition::Path>(true),
              nullptr);

    const auto chrome = motion(DuziThemeKind::chrome);
    const auto glyph = chrome.fanTransition(0, 3, {}, false, true, false, {}, std::nullopt, std::nullopt);
    const auto seat = chrome.fanTransition(0, 3, {}, false, false, false, {}, std::nullopt, std::nullopt);
    const double lead = 0.09;
    EXPECT_DOUBLE_EQ(seat.find<DuziTransition::Pose>(true)->animation->delay, lead);
    EXPECT_DOUBLE_EQ(glyph.find<DuziTransition::Pose>(true)->animation->delay, lead + 0.09);
}

TEST(DuziMotion, FanPlateFade)
{
    const auto obsidian = motion(DuziThemeKind::obsidian); // fan duration 0.11
    const auto plate = obsidian.fanPlateFade(false);
    ASSERT_EQ(plate.removal.size(), 1u);
    EXPECT_DOUBLE_EQ(duration(*plate.removal[0].animation), 0.08);
    EXPECT_EQ(plate.insertion[0].animation, obsidian.fanOpen());
    EXPECT_FALSE(obsidian.fanPlateFade(true).removal[0].animation);
    // A long fan duration is held at 0.14 s.
    DuziMotionSettings settings = DuziMotionSettings::standard();
    const DuziMotion original(settings, DuziThemeKind::original); // 0.2 → 0.12
    EXPECT_DOUBLE_EQ(duration(*original.fanPlateFade(false).removal[0].animation), 0.12);
    EXPECT_EQ(original.fanClose(), Animation::easeIn(0.12));
}
