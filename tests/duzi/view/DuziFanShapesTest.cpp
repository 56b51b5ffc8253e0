#include "FanFixture.h"

#include "duzi/view/DuziFanItems.h"
#include "duzi/view/DuziFanLayers.h"
#include "duzi/view/DuziFanPlayback.h"
#include "duzi/view/DuziFanShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vorn;
using namespace vorn::test;

namespace {

DuziPoint pt(double x, double y) { return {x, y}; }

double length(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

} // namespace

TEST(DuziFanShapes, ReachSamplesAStepEveryThreeDegreesAndAtLeastFour)
{
    struct Case {
        double span;
        int steps;
    };
    for (const Case& k : {Case{80, 26}, Case{12, 4}, Case{14.9, 4}, Case{15, 5}, Case{0, 4}, Case{-3, 4}, Case{NAN, 4}})
        EXPECT_EQ(DuziFanShapes::reachSteps(k.span), k.steps) << k.span;
    // A band straight up from −10° to +10° between radii 100 and 150 spans its outer corners sideways,
    // its outer rim at the top and its inner corners at the bottom.
    const Box box = DuziFanShapes::reachBox(-10, 20, 100, 150);
    EXPECT_NEAR(box.x, -150 * std::sin(10 * 3.141592653589793 / 180), 1e-9);
    EXPECT_NEAR(box.y, -150, 1e-9);
    EXPECT_NEAR(box.y + box.height, -100 * std::cos(10 * 3.141592653589793 / 180), 1e-9);
    EXPECT_NEAR(box.width, 2 * 150 * std::sin(10 * 3.141592653589793 / 180), 1e-9);
}

TEST(DuziFanShapes, TetherRunsToTheHubOrForksToTheTwoNearestMoons)
{
    const double s = 2;
    SolarisMoons moons;
    moons.parent = pt(0, -100);
    moons.hub = pt(0, -200);
    // One moon: one line from the planet's rim to the hub.
    moons.points = {pt(0, -200)};
    auto one = DuziFanShapes::tether(moons, s);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].from.y, -100 - 15.75 * s, 1e-9);
    EXPECT_NEAR(one[0].to.y, -200, 1e-9);
    // Two moons, the nearest within 2 × scale of the hub: still one line.
    moons.points = {pt(60, -230), pt(3, -200)};
    EXPECT_EQ(DuziFanShapes::tether(moons, s).size(), 1u);
    // Two moons away from the hub: a trunk to the joint and a branch to each, ending 16.75 × scale short.
    moons.points = {pt(-70, -240), pt(80, -250), pt(40, -300)};
    auto fork = DuziFanShapes::tether(moons, s);
    ASSERT_EQ(fork.size(), 3u);
    const Vec2 joint{0, -200 + 1.55 * 15.75 * s};
    EXPECT_NEAR(length(fork[0].to, joint), 0, 1e-9);
    EXPECT_NEAR(length(fork[1].to, {-70, -240}), 16.75 * s, 1e-9); // nearest first
    EXPECT_NEAR(length(fork[2].to, {80, -250}), 16.75 * s, 1e-9);
    // Coincident points give finite geometry.
    moons.parent = moons.hub = pt(5, 5);
    moons.points = {pt(5, 5), pt(5, 5)};
    for (const auto& stroke : DuziFanShapes::tether(moons, s))
        EXPECT_TRUE(std::isfinite(stroke.to.x) && std::isfinite(stroke.to.y));
}

TEST(DuziFanShapes, EchoWeightsGrowAwayFromTheHoveredItemAndRailSpansTheFanPlusFourDegrees)
{
    const auto weights = DuziFanShapes::echoWeights(5, 2);
    ASSERT_EQ(weights.size(), 4u);
    EXPECT_EQ(weights[0].first, 0);
    EXPECT_NEAR(weights[0].second, 0.6, 1e-12);
    EXPECT_NEAR(weights[1].second, 0.49, 1e-12);
    EXPECT_EQ(weights[2].first, 3);
    EXPECT_TRUE(DuziFanShapes::echoWeights(1, 0).empty());
    EXPECT_TRUE(DuziFanShapes::echoWeights(4, 4).empty());
    EXPECT_TRUE(DuziFanShapes::echoWeights(4, -1).empty());
    EXPECT_EQ(DuziFanShapes::consoleRail(90, 20, 4), std::make_pair(46.0, 134.0));
}

TEST(DuziFanShapes, ShadeAndPlateFollowDesignGlassAndPaint)
{
    struct Case {
        DuziThemeKind design;
        bool frost;
        bool liquid;
        DuziColourScheme scheme;
        double shade;
    };
    const Case cases[] = {
        {DuziThemeKind::original, false, true, DuziColourScheme::dark, 0.05},
        {DuziThemeKind::original, false, true, DuziColourScheme::light, 0.08},
        {DuziThemeKind::chrome, true, false, DuziColourScheme::dark, 0.34},
        {DuziThemeKind::obsidian, true, false, DuziColourScheme::light, 0},
        {DuziThemeKind::solaris, true, false, DuziColourScheme::dark, 0.34},
        {DuziThemeKind::console, true, false, DuziColourScheme::dark, 0},
        {DuziThemeKind::dial, false, true, DuziColourScheme::dark, 0},
        {DuziThemeKind::original, false, false, DuziColourScheme::dark, 0},
    };
    for (const Case& k : cases) {
        FanWorld world(k.design);
        world.config.appearance.liquidGlass = k.frost;
        world.config.appearance.trueLiquidGlass = k.liquid;
        world.state->setColourScheme(k.scheme);
        world.show(DuziView::live(world.outer, world.config, std::nullopt));
        const auto look = world.context().look;
        EXPECT_DOUBLE_EQ(DuziFanShapes::fanPlateShade(look), k.shade) << static_cast<int>(k.design) << k.frost << k.liquid;
        const bool consoleOrDial = k.design == DuziThemeKind::console || k.design == DuziThemeKind::dial;
        EXPECT_EQ(DuziFanShapes::fanGlassConsoleOrDial(look), consoleOrDial && (k.frost || k.liquid));
        if (k.frost || k.liquid) EXPECT_FALSE(DuziFanShapes::fanPlateDark(look));
    }
}

TEST(DuziFanShapes, PlateChoiceLiveAndPreviewWithAndWithoutSignature)
{
    struct Case {
        DuziThemeKind design;
        bool preview;
        bool motion;
        bool matches;
        DuziFanShapes::Plate plate;
    };
    using P = DuziFanShapes::Plate;
    const Case cases[] = {
        {DuziThemeKind::original, false, true, true, P::signaturePieces}, // the awaken signature runs the fan
        {DuziThemeKind::original, false, false, true, P::hidden},         // the seats carry the look
        {DuziThemeKind::original, true, true, true, P::bodyTopToBottom},  // the preview draws its plate
        {DuziThemeKind::chrome, true, false, true, P::bodyOverBounds}, // metal: not the dark-glass case
        {DuziThemeKind::original, true, true, false, P::none},
        {DuziThemeKind::halo, true, true, true, P::bodyTopToBottom}, // dark halo glass: the original plate
    };
    for (const Case& k : cases) {
        FanWorld world(k.design, k.preview, k.motion);
        world.config.appearance.groupMatchesDuzi = k.matches;
        if (k.plate == P::bodyOverBounds) world.config.appearance.palette = DuziPalette::metalV2;
        world.reshow();
        EXPECT_EQ(DuziFanShapes::plate(world.context().look), k.plate) << static_cast<int>(k.design) << k.preview << k.motion;
    }
    // The bounded gradient reaches 1.9 of the fan's height for console and original plates.
    EXPECT_EQ(DuziFanShapes::boundsGradientReach(static_cast<int>(DuziThemeKind::console)), 1.9);
    EXPECT_EQ(DuziFanShapes::boundsGradientReach(static_cast<int>(DuziThemeKind::chrome)), 1.0);
}

TEST(DuziFanShapes, ItemOutlinesPerDesign)
{
    FanWorld halo(DuziThemeKind::halo);
    const DuziExpansion fan = *DuziSeatPlacement::expansionFor(halo.context(), 0, 2);
    const DuziGeometry& g = halo.context().geometry;
    const auto shape = *DuziFanShapes::itemShape(DuziThemeKind::halo, g, fan, 0, 3);
    const double mid = (g.expansionInnerRadius() + g.expansionOuterRadius()) / 2;
    EXPECT_NEAR(shape.outerRadius - shape.innerRadius, g.layerThickness, 1e-9); // one layer thick
    EXPECT_NEAR((shape.outerRadius + shape.innerRadius) / 2, mid, 1e-9);
    EXPECT_TRUE(std::holds_alternative<DuziSlotShape::Capsule>(shape.kind));
    EXPECT_FALSE(DuziFanShapes::itemShape(DuziThemeKind::halo, g, fan, 3, 3));
    EXPECT_EQ(DuziFanShapes::itemShapes(DuziThemeKind::original, g, fan).size(), 3u);
    const auto sector = *DuziFanShapes::itemShape(DuziThemeKind::chrome, g, fan, 1, 3);
    EXPECT_DOUBLE_EQ(sector.centreRadius, 1.4 * g.centerRadius);
    EXPECT_DOUBLE_EQ(sector.hairline, -g.scale);
}

TEST(DuziFanItems, ItemsFadeInByTurnAndTheCurlsLastArrivalLeavesFirst)
{
    // The halo fan fades each item in after its turn's delay.
    FanWorld halo(DuziThemeKind::halo);
    const DuziExpansion fan = *DuziSeatPlacement::expansionFor(halo.context(), 0, 2);
    const DuziViewContext c = halo.context();
    const DuziDesignProfile& p = c.profile();
    ASSERT_GT(p.fanFadeShare, 0);
    ASSERT_FALSE(p.fanFadeTogether);
    const auto tuning = c.motion.tuning();
    for (int i = 0; i < 3; ++i) {
        const DuziTransition t = DuziFanItems::seatTransition(c, fan, i);
        const auto* fade = t.find<DuziTransition::Opacity>(true);
        ASSERT_TRUE(fade && fade->animation);
        const int turn = position(p.fanOrder, i, 3);
        EXPECT_NEAR(fade->animation->delay, p.fanDelay * turn * tuning.stagger + p.fanLead * tuning.length, 1e-12) << i;
        // It starts from its parent seat (the profile's fanFromParent).
        EXPECT_TRUE(DuziFanItems::travelOffset(c, fan, i).has_value());
    }
    // Solaris moons curl out of their planet and curl back in reverse order.
    FanWorld solaris(DuziThemeKind::solaris);
    const DuziViewContext s = solaris.context();
    const DuziExpansion moons = *DuziSeatPlacement::expansionFor(s, 0, 2);
    std::vector<double> leaveDelays;
    for (int i = 0; i < 3; ++i) {
        const DuziTransition t = DuziFanItems::seatTransition(s, moons, i);
        const auto* path = t.find<DuziTransition::Path>(false);
        ASSERT_TRUE(path && path->animation) << i;
        leaveDelays.push_back(path->animation->delay);
    }
    EXPECT_GT(leaveDelays[0], leaveDelays[1]);
    EXPECT_GT(leaveDelays[1], leaveDelays[2]);
    EXPECT_DOUBLE_EQ(leaveDelays[2], 0);
    // With motion off, items come and go at once; the preview scales them in from 0.85.
    FanWorld still(DuziThemeKind::halo, false, false);
    EXPECT_TRUE(DuziFanItems::seatTransition(still.context(), fan, 0).isIdentity());
    FanWorld preview(DuziThemeKind::chrome, true);
    const DuziTransition scaled = DuziFanItems::seatTransition(preview.context(), fan, 0);
    const auto* pose = scaled.find<DuziTransition::Pose>(true);
    ASSERT_TRUE(pose);
    EXPECT_DOUBLE_EQ(std::get<DuziTransition::Pose>(pose->effect).active.scale, 0.85);
    EXPECT_EQ(pose->animation, Animation::easeOut(0.12));
}

TEST(DuziFanPlayback, PlaysEachSideFromItsEndAndReportsItsSpan)
{
    DuziTransition t;
    t.insertion = {{DuziTransition::Opacity{}, Animation::linear(0.2).delayed(0.1)}};
    t.removal = {{DuziTransition::Opacity{}, std::nullopt}};
    EXPECT_DOUBLE_EQ(DuziFanPlayback::at(t, true, 0.05, {100, 100}, {50, 50}, std::nullopt).opacity, 0);
    EXPECT_NEAR(DuziFanPlayback::at(t, true, 0.2, {100, 100}, {50, 50}, std::nullopt).opacity, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(DuziFanPlayback::at(t, true, 1, {100, 100}, {50, 50}, std::nullopt).opacity, 1);
    EXPECT_NEAR(DuziFanPlayback::span(t, true, std::nullopt), 0.3, 1e-9);
    // A removal without its own animation rides on the fallback, or is gone at once.
    EXPECT_DOUBLE_EQ(DuziFanPlayback::at(t, false, 0, {100, 100}, {50, 50}, std::nullopt).opacity, 0);
    EXPECT_NEAR(DuziFanPlayback::at(t, false, 0.05, {100, 100}, {50, 50}, Animation::linear(0.1)).opacity, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(DuziFanPlayback::span(t, false, std::nullopt), 0);
}

TEST(DuziFanShapes, RailStripsCoverTheLineOnceAndReachPastTheirEdges)
{
    // Arcs like the rail's: across the top (wide), down the right side (tall, turning back in x), and
    // a short one; the margin is the stroke and blur's reach.
    const auto arc = [](double from, double to, double radius) {
        std::vector<Vec2> points;
        for (int k = 0; k <= 64; ++k) {
            const double phi = (from + (to - from) * k / 64.0) * std::numbers::pi / 180;
            points.push_back({400.3 + radius * std::sin(phi), 399.7 - radius * std::cos(phi)});
        }
        return points;
    };
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        bool across;
    };
    const double margin = 20, length = 40;
    for (const Case& k : {Case{"top", arc(-65, 65, 310), true}, Case{"right", arc(40, 140, 280), false},
                          Case{"short", arc(-3, 3, 200), true}}) {
        const auto strips = DuziFanShapes::railStrips(k.points, margin, length);
        ASSERT_FALSE(strips.empty()) << k.name;
        const auto low = [&](const Box& b) { return k.across ? b.x : b.y; };
        const auto size = [&](const Box& b) { return k.across ? b.width : b.height; };
        const auto along = [&](Vec2 p) { return k.across ? p.x : p.y; };
        for (std::size_t s = 0; s < strips.size(); ++s) {
            const Box& clip = strips[s].clip;
            // Edges on even whole points; each strip starts where the one before ends.
            EXPECT_EQ(std::fmod(low(clip), 2.0), 0.0) << k.name << " strip " << s;
            EXPECT_EQ(std::fmod(size(clip), 2.0), 0.0) << k.name << " strip " << s;
            if (s > 0) EXPECT_GE(low(clip), low(strips[s - 1].clip) + size(strips[s - 1].clip)) << k.name << " strip " << s;
            // Every segment that comes within the margin is in one of the strip's runs, and every run
            // ends at the line's own end or beyond the margin.
            for (std::size_t i = 0; i + 1 < k.points.size(); ++i) {
                const double a = along(k.points[i]), b = along(k.points[i + 1]);
                if (std::max(a, b) < low(clip) - margin || std::min(a, b) > low(clip) + size(clip) + margin) continue;
                bool found = false;
                for (const auto& run : strips[s].runs)
                    for (std::size_t j = 0; j + 1 < run.size(); ++j)
                        found = found || (run[j] == k.points[i] && run[j + 1] == k.points[i + 1]);
                EXPECT_TRUE(found) << k.name << " strip " << s << " segment " << i;
            }
            for (const auto& run : strips[s].runs)
                for (const Vec2& end : {run.front(), run.back()}) {
                    const bool lineEnd = end == k.points.front() || end == k.points.back();
                    const bool beyond = along(end) < low(clip) - margin || along(end) > low(clip) + size(clip) + margin;
                    EXPECT_TRUE(lineEnd || beyond) << k.name << " strip " << s;
                }
        }
        // Every point of the line lies in exactly one strip.
        for (const Vec2& p : k.points) {
            int holders = 0;
            for (const auto& strip : strips)
                holders += along(p) >= low(strip.clip) && along(p) < low(strip.clip) + size(strip.clip);
            EXPECT_EQ(holders, 1) << k.name;
        }
    }
    // Nothing to cut, or a line that is not a line, gives no strips.
    EXPECT_TRUE(DuziFanShapes::railStrips({}, margin, length).empty());
    EXPECT_TRUE(DuziFanShapes::railStrips({{0, 0}, {NAN, 4}}, margin, length).empty());
    EXPECT_TRUE(DuziFanShapes::railStrips({{0, 0}, {10, 4}}, margin, 0).empty());
}

TEST(DuziFanShapes, ItemsAreCountedAndFoundAsTheExpansionListsThem)
{
    const auto action = [](DuziActionKind kind, const char* title) {
        DuziAction a = DuziAction::empty();
        a.kind = kind;
        a.title = title;
        return a;
    };
    const DuziAction none = DuziAction::empty();
    const DuziAction a = action(DuziActionKind::app, "a"), b = action(DuziActionKind::link, "b"), g = action(DuziActionKind::group, "g");
    const std::vector<std::vector<DuziAction>> cases{{}, {none}, {a, b, g}, {none, a, none, none, b}, {a, none, g, none}};
    for (const std::vector<DuziAction>& slots : cases) {
        DuziExpansion fan;
        fan.group.layers.push_back(DuziLayer{slots});
        const std::vector<DuziAction> listed = fan.items();
        ASSERT_EQ(DuziFanShapes::itemCount(fan), static_cast<int>(listed.size()));
        for (int i = 0; i < static_cast<int>(listed.size()); ++i) {
            ASSERT_NE(DuziFanShapes::itemAt(fan, i), nullptr) << i;
            EXPECT_EQ(DuziFanShapes::itemAt(fan, i)->title, listed[static_cast<std::size_t>(i)].title) << i;
        }
        EXPECT_EQ(DuziFanShapes::itemAt(fan, static_cast<int>(listed.size())), nullptr);
        EXPECT_EQ(DuziFanShapes::itemAt(fan, -1), nullptr);
    }
    EXPECT_EQ(DuziFanShapes::itemCount(DuziExpansion{}), 0) << "a ring without layers";
    EXPECT_EQ(DuziFanShapes::itemAt(DuziExpansion{}, 0), nullptr);
}
