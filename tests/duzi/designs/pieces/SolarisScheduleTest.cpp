#include "duzi/designs/pieces/SolarisMover.h"
#include "duzi/designs/pieces/SolarisSchedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace vorn;

namespace {

bool onGrid(double date, double interval)
{
    const double k = date / interval;
    return std::abs(k - std::round(k)) < 1e-6;
}

// A clock that has run for a second at 60 frames a second, its display lagging the logical time.
void run(SolarisClock& clock, double from, double seconds)
{
    for (double t = from; t <= from + seconds; t += 1.0 / 60) clock.advance(t);
}

TEST(SolarisSchedule, GridKeepsADateAHairPastAPointOnIt)
{
    struct Case {
        double seconds;
        double interval;
        double grid;
    } const cases[] = {
        {2.0, 0.05, 2.0},
        {2.0 + 0.0009 * 0.05, 0.05, 2.0},  // within 0.001 × interval: that point
        {2.0 + 0.002 * 0.05, 0.05, 2.05},  // further: the next one
        {2.049, 0.05, 2.05},
        {1.0 / 60 * 100 + 1e-9, 1.0 / 60, 1.0 / 60 * 100},
    };
    for (const Case& c : cases) EXPECT_NEAR(solarisGrid(c.seconds, c.interval), c.grid, 1e-9) << c.seconds;
}

TEST(SolarisSchedule, EntriesFollowTheGridAndSlowDownWhileInactive)
{
    SolarisClock clock;
    const double interval = 1.0 / 60;
    SolarisSchedule schedule(clock, interval, false);
    auto active = schedule.entries(700.0001);
    std::vector<double> dates;
    for (int i = 0; i < 5; ++i) dates.push_back(*active.next({false, true}));
    EXPECT_NEAR(dates[0], solarisGrid(700.0001, interval), 1e-9);
    for (std::size_t i = 1; i < dates.size(); ++i) EXPECT_NEAR(dates[i] - dates[i - 1], interval, 1e-9);

    auto inactive = schedule.entries(700.01);
    double previous = *inactive.next({false, false});
    for (int i = 0; i < 8; ++i) {
        const double date = *inactive.next({false, false});
        EXPECT_GE(date - previous, 0.25 - 1e-9);
        EXPECT_LT(date - previous, 0.25 + interval);
        EXPECT_TRUE(onGrid(date, interval)) << date;
        previous = date;
    }
    EXPECT_EQ(schedule.tickInterval({false, true}), interval);
    EXPECT_EQ(schedule.tickInterval({false, false}), 0.25);

    // With qaOff there is nothing at all, even while the clock runs.
    SolarisSchedule off(clock, interval, true);
    EXPECT_FALSE(off.entries(700).next({false, true}));
    EXPECT_FALSE(off.tickInterval({false, true}));
}

TEST(SolarisSchedule, StopsOncePausedOrReducedAndSettled)
{
    SolarisClock clock;
    clock.paused = true; // paused and settled from the start
    EXPECT_FALSE(SolarisSchedule(clock, 0.05, false).entries(10).next({false, true}));
    EXPECT_FALSE(SolarisSchedule(clock, 0.05, false).tickInterval({false, true}));

    // Reduce motion while the display still trails the orbit: frames go on until it has caught up.
    clock.paused = false;
    run(clock, 10, 1);
    ASSERT_GT(std::abs(clock.logical() - clock.display()), 0.01);
    clock.reducesMotion = true;
    SolarisSchedule schedule(clock, 1.0 / 60, false);
    auto entries = schedule.entries(clock.last());
    int frames = 0;
    double gap = std::abs(clock.logical() - clock.display());
    while (const auto date = entries.next({true, true})) {
        ASSERT_GE(gap, SolarisSchedule::settledWithin); // only while not settled
        clock.advance(*date);
        gap = std::abs(clock.logical() - clock.display());
        ASSERT_LT(++frames, 200);
    }
    EXPECT_LT(gap, SolarisSchedule::settledWithin);
    EXPECT_GT(frames, 20); // about half a second of easing
    EXPECT_FALSE(schedule.tickInterval({true, true}));
}

TEST(SolarisMover, TurnsTrailAndEdgeSoTheSunIsOnTheirPlusXSide)
{
    SolarisClock clock;
    const auto layerAt = [](double) { return Layer(ShapeLayer{Path::circle({0, 0}, 1), Fill(Rgba{1, 1, 1, 1}), std::nullopt}); };
    for (const Vec2 p : {Vec2{50, 30}, Vec2{-50, 30}, Vec2{-50, -30}, Vec2{50, -30}, Vec2{0, -80}}) {
        SolarisMover mover;
        mover.clock = &clock;
        mover.position = [p](double) { return p; };
        mover.content = std::make_shared<const Layer>(layerAt(0));
        mover.edge = std::make_shared<const Layer>(layerAt(0));
        mover.trail = std::make_shared<const Layer>(layerAt(0));
        mover.trailSize = {300, 300};
        const DuziDesignDrawing drawing = drawSolarisMover(mover, DuziDesignFrame{});
        const GroupLayer& moon = *drawing.layer.group();
        ASSERT_EQ(moon.children.size(), 3u);
        const double r = std::hypot(p.x, p.y);
        // A point on the edge's +x axis, as far out as the moon is from the centre, lands on the sun.
        const Vec2 edgeSun = moon.children[2].group()->transform.then(moon.transform).map({r, 0});
        EXPECT_NEAR(edgeSun.x, 0, 1e-9);
        EXPECT_NEAR(edgeSun.y, 0, 1e-9);
        const Vec2 trailSun = moon.children[0].group()->transform.then(moon.transform).map({150 + r, 150});
        EXPECT_NEAR(trailSun.x, 0, 1e-9);
        EXPECT_NEAR(trailSun.y, 0, 1e-9);
    }

    // Content alone stands at the moon's place; the mover advances the clock and asks for its frames.
    SolarisMover bare;
    bare.clock = &clock;
    double asked = -1;
    bare.position = [&asked](double display) {
        asked = display;
        return Vec2{10, 20};
    };
    bare.content = std::make_shared<const Layer>(layerAt(0));
    DuziDesignFrame frame;
    frame.environment.mediaTime = 100;
    drawSolarisMover(bare, frame);
    frame.environment.mediaTime = 100.05;
    const DuziDesignDrawing drawn = drawSolarisMover(bare, frame);
    EXPECT_NEAR(clock.logical(), 0.05, 1e-9);
    EXPECT_DOUBLE_EQ(asked, clock.display());
    ASSERT_EQ(drawn.layer.group()->children.size(), 1u);
    EXPECT_EQ(drawn.layer.group()->transform, AffineTransform::translation(10, 20));
    EXPECT_EQ(drawn.tickInterval, 1.0 / 60);
}

} // namespace
