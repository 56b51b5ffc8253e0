#include "duzi/panel/DuziGeometry.h"
#include "duzi/panel/SolarisClock.h"
#include "duzi/panel/SolarisLayout.h"

#include "PanelTestPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace vorn;

namespace {

using std::numbers::pi;

// A one-layer solaris ring at scale 1 and hub size 1, on its own clock so tests do not share time.
struct SolarisRing : ::testing::Test {
    SolarisClock clock;
    DuziGeometry geometry = make();

    DuziGeometry make()
    {
        DuziGeometryLook look;
        look.theme = DuziThemeKind::solaris;
        DuziGeometry g(1, 1, 1, look);
        g.solarisClock = &clock;
        return g;
    }

    // Runs the clock on in steps of 0.05 s (one advance at 1 s only starts it).
    void run(double seconds)
    {
        double now = clock.last() == 0 ? 1.0 : clock.last();
        if (clock.last() == 0) clock.advance(now);
        for (double done = 0; done + 1e-9 < seconds; done += 0.05) clock.advance(now += 0.05);
    }
};

} // namespace

TEST(SolarisLayout, TrackCountsAndPlacement)
{
    struct Case {
        int n;
        std::array<int, 3> tracks;
    };
    const Case cases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {1, 0, 1}}, {3, {1, 1, 1}},
                          {4, {1, 1, 2}},  {5, {1, 2, 2}}, {8, {2, 3, 3}}, {12, {4, 4, 4}}};
    for (const auto& c : cases) EXPECT_EQ(SolarisLayout::trackCounts(c.n), c.tracks) << c.n;

    EXPECT_EQ(SolarisLayout::place(0, 8), (SolarisPlacement{0, 0, 2}));
    EXPECT_EQ(SolarisLayout::place(1, 8), (SolarisPlacement{0, 1, 2}));
    EXPECT_EQ(SolarisLayout::place(2, 8), (SolarisPlacement{1, 0, 3}));
    EXPECT_EQ(SolarisLayout::place(7, 8), (SolarisPlacement{2, 2, 3}));
    EXPECT_EQ(SolarisLayout::place(-4, 8), (SolarisPlacement{0, 0, 2}));
    EXPECT_EQ(SolarisLayout::place(8, 8), (SolarisPlacement{2, 0, 3})) << "beyond all tracks";
    EXPECT_EQ(SolarisLayout::place(1, 2), (SolarisPlacement{2, 0, 1}));
    EXPECT_EQ(SolarisLayout::place(3, 1), (SolarisPlacement{2, 0, 1})) << "empty last track counts as one";
}

TEST(SolarisLayout, PhasesAreSearchedExceptForEightAndSingleSeats)
{
    EXPECT_EQ(SolarisLayout::phasesFor(8), SolarisLayout::phases);
    EXPECT_EQ(SolarisLayout::phasesFor(1), SolarisLayout::phases);
    EXPECT_EQ(SolarisLayout::phasesFor(0), SolarisLayout::phases);
    EXPECT_EQ(SolarisLayout::phasesFor(13), SolarisLayout::phasesFor(12));
    EXPECT_EQ(SolarisLayout::phasesFor(400), SolarisLayout::phasesFor(12));
    // Two seats (tracks 1, 0, 1): the outer planet goes opposite the inner one.
    const auto two = SolarisLayout::phasesFor(2);
    EXPECT_DOUBLE_EQ(two[0], 0);
    EXPECT_DOUBLE_EQ(two[2], pi);
    // Three seats, one per track: on the axes, the earlier of the equally good mirror images.
    const auto three = SolarisLayout::phasesFor(3);
    EXPECT_DOUBLE_EQ(three[1], pi / 2);
    EXPECT_DOUBLE_EQ(three[2], 3 * pi / 2);
    for (int n = 2; n <= 12; ++n)
        for (double phase : SolarisLayout::phasesFor(n)) {
            EXPECT_GE(phase, 0) << n;
            EXPECT_LT(phase, 2 * pi) << n;
        }
}

TEST_F(SolarisRing, SeatPositionsAtSetTimes)
{
    // Eight seats use the default phases. Slot 0: track 0, radius 52 + 16; slot 2: track 1, radius 52 + 48.
    struct Case {
        int slot;
        double time, degrees, radius;
    };
    const Case cases[] = {
        {0, 0, 0, 68},
        {1, 0, 180, 68},
        {0, pi / 2, 90, 68},                          // track 0 turns clockwise one radian a second
        {0, 2 * pi, 0, 68},                           // a whole turn
        {2, 0, 0.3 * 180 / pi, 100},                  // track 1 starts 0.3 rad on
        {2, 1, 360 - 0.3 * 180 / pi, 100},            // and turns back at 0.6 rad a second
        {5, 0, 0.15 * 180 / pi, 132},                 // track 2
        {6, 10, std::fmod(120 + (0.15 + 3.6) * 180 / pi, 360), 132},
    };
    for (const auto& c : cases) {
        const auto polar = geometry.solarisPolar(0, c.slot, 8, c.time);
        EXPECT_NEAR(polar.degrees, c.degrees, 1e-9) << c.slot << " at " << c.time;
        EXPECT_DOUBLE_EQ(polar.radius, c.radius) << c.slot;
    }
}

TEST_F(SolarisRing, HitTestTakesTheNearestPlanetAtLogicalTime)
{
    const std::vector<int> counts{8};
    EXPECT_EQ(geometry.slot(DuziGeometry::point({0, 68}), counts), (DuziSlotIndex{0, 0}));
    EXPECT_EQ(geometry.slot(DuziGeometry::point({10, 132}), counts), (DuziSlotIndex{0, 5}));
    EXPECT_EQ(geometry.slot(DuziGeometry::point({0, 40}), counts), std::nullopt) << "hub";
    EXPECT_EQ(geometry.slot(DuziGeometry::point({0, geometry.radius() + 1}), counts), std::nullopt);

    run(pi / 4);
    const double logical = clock.logical();
    ASSERT_GT(logical, 0.7);
    // Seat 0 has moved on by `logical` radians; the hit test follows the logical time, not the display.
    const DuziPoint moved = DuziGeometry::point(geometry.solarisPolar(0, 0, 8, logical));
    EXPECT_EQ(geometry.slot(moved, counts), (DuziSlotIndex{0, 0}));
    EXPECT_NE(clock.display(), clock.logical());
}

TEST_F(SolarisRing, MoonRowsForLargeFans)
{
    const DuziFanOrigin origin{0, 8, 0};
    ASSERT_DOUBLE_EQ(geometry.outerRadius(0), 148);
    const auto small = geometry.solarisMoons(25, origin);
    ASSERT_EQ(small.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(small.rows[0], 169.75);
    EXPECT_DOUBLE_EQ(small.rows[1], 204.25);
    ASSERT_EQ(small.points.size(), 25u);
    const auto onRow = [](const SolarisMoons& m, double r) {
        int n = 0;
        for (const auto& p : m.points) n += std::abs(p.length() - r) < 1e-6;
        return n;
    };
    EXPECT_EQ(onRow(small, 169.75), 19);
    EXPECT_EQ(onRow(small, 204.25), 6);
    EXPECT_EQ(small.hubItem, 9) << "the middle of the first row";
    EXPECT_NEAR(small.points[9].x, small.hub.x, 1e-9);
    EXPECT_NEAR(small.points[9].y, small.hub.y, 1e-9);

    const auto large = geometry.solarisMoons(45, origin);
    ASSERT_EQ(large.points.size(), 45u);
    EXPECT_EQ(onRow(large, 169.75), 19);
    EXPECT_EQ(onRow(large, 204.25), 26);
    // The four left over go round the whole second row, the first opposite the planet (planet at 12).
    const DuziPoint opposite = large.points[41];
    EXPECT_NEAR(opposite.x, 0, 1e-9);
    EXPECT_NEAR(opposite.y, 204.25, 1e-9);

    const auto none = geometry.solarisMoons(0, origin);
    EXPECT_TRUE(none.points.empty());
    EXPECT_EQ(none.rows, std::vector<double>{169.75});
}

TEST_F(SolarisRing, MoonsAndTetherInTheHitTest)
{
    const std::vector<int> counts{8};
    const DuziFanOrigin origin{0, 8, 0}; // planet straight up at radius 68
    const DuziGeometry::OpenFan fan{0, 3};
    const auto moons = geometry.solarisMoons(3, origin);
    ASSERT_EQ(moons.points.size(), 3u);
    EXPECT_EQ(moons.hubItem, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(geometry.slot(moons.points[static_cast<std::size_t>(i)] + DuziPoint{21, 0} * 0.5, counts, fan, origin),
                  DuziSlotIndex::expansion(i));
    // Along the tether, away from the planet and the moons: the hub moon.
    const DuziPoint onTether{4, -120};
    EXPECT_TRUE(geometry.isOnSolarisTether(onTether, moons));
    EXPECT_EQ(geometry.slot(onTether, counts, fan, origin), DuziSlotIndex::expansion(1));
    // On the planet itself the segment does not count: the planet is hit.
    EXPECT_FALSE(geometry.isOnSolarisTether({0, -68}, moons));
    EXPECT_EQ(geometry.slot({0, -80}, counts, fan, origin), (DuziSlotIndex{0, 0}));
    // Beside the tether: the ring's nearest planet.
    EXPECT_FALSE(geometry.isOnSolarisTether({10, -120}, moons));
}

TEST_F(SolarisRing, MoonsAreCachedPerDisplayTime)
{
    const DuziFanOrigin origin{0, 8, 0};
    const auto first = geometry.solarisMoons(5, origin);
    EXPECT_EQ(geometry.solarisMoons(5, origin), first);
    run(0.5);
    const auto later = geometry.solarisMoons(5, origin);
    EXPECT_NE(later.parent, first.parent) << "the planet has moved on";
    EXPECT_EQ(geometry.fanPolar(2, 5, 0, origin).radius, later.points[2].length());
    EXPECT_EQ(geometry.expansionIconOffset(2, 5, 0, origin), later.points[2]);
    // An item outside the moons falls back to the classic fan rule.
    EXPECT_DOUBLE_EQ(geometry.fanPolar(7, 5, 0, origin).radius, geometry.expansionIconRadius());
}

TEST(SolarisClock, AdvanceStallsPauseAndSettle)
{
    SolarisClock clock;
    clock.advance(10);
    EXPECT_EQ(clock.logical(), 0) << "the first advance only starts the clock";
    clock.advance(10.05);
    EXPECT_NEAR(clock.logical(), 0.05, 1e-12);
    EXPECT_NEAR(clock.display(), (1 - std::exp(-0.5)) * 0.05, 1e-12);
    const double display = clock.display();
    clock.advance(10.30); // a 0.25 s stall
    EXPECT_NEAR(clock.logical(), 0.05, 1e-12);
    EXPECT_EQ(clock.display(), display);
    clock.advance(10.30); // the same time again changes nothing
    EXPECT_EQ(clock.display(), display);
    clock.advance(10.25); // time going backwards counts as none
    EXPECT_NEAR(clock.logical(), 0.05, 1e-12);
    EXPECT_FALSE(clock.isSettled());

    clock.paused = true;
    double now = 10.25;
    for (int i = 0; i < 100 && !clock.isSettled(); ++i) clock.advance(now += 0.05);
    EXPECT_NEAR(clock.logical(), 0.05, 1e-12) << "paused: orbit time stands";
    EXPECT_TRUE(clock.isSettled());
    EXPECT_LT(std::abs(clock.display() - clock.logical()), 0.0005);

    clock.paused = false;
    clock.reducesMotion = true;
    clock.advance(now += 0.05);
    EXPECT_NEAR(clock.logical(), 0.05, 1e-12) << "reduced motion stops the orbits too";

    clock.reset();
    EXPECT_EQ(clock.logical(), 0);
    EXPECT_EQ(clock.display(), 0);
    EXPECT_EQ(clock.last(), 0);
    EXPECT_FALSE(clock.paused);
    clock.advance(NAN);
    EXPECT_EQ(clock.last(), 0);
}

TEST(SolarisClock, LiveAndPreviewAreSeparate)
{
    EXPECT_NE(&SolarisClock::live(), &SolarisClock::preview());
    EXPECT_EQ(&SolarisClock::live(), &SolarisClock::live());
    EXPECT_EQ(DuziGeometry(1, 1, 1).solarisClock, &SolarisClock::live());
}
