/*
 * Checks the timing arithmetic behind a request link with plain numbers, so no clock or device is
 * needed. The first tests feed measured round trips and misses into one object and read the
 * timeout it derives from them. The later ones call static functions: how long to wait before a
 * retry, how many tries fit in a window, and whether a link's history calls for a rebuild.
 */
#include "input/hidpp/DuziRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn {
namespace {

TEST(DuziRoundTrip, TimeoutFollowsSamplesAndMisses)
{
    DuziRoundTrip fresh;
    // The timeout is read before each miss is counted: 0.5 s with no samples, doubled by each miss
    // until it stays at 2.0.
    const double expected[] = {0.5, 1.0, 2.0, 2.0, 2.0};
    for (double timeout : expected) {
        EXPECT_DOUBLE_EQ(fresh.timeout(), timeout);
        fresh.timedOut();
    }

    DuziRoundTrip quick;
    quick.observe(0.02);
    EXPECT_DOUBLE_EQ(*quick.smoothed, 0.02);
    EXPECT_DOUBLE_EQ(quick.variation, 0.01);
    EXPECT_DOUBLE_EQ(quick.timeout(), 0.4); // 0.06 raised to the floor

    // The first sample sets the variation to half of itself, and the timeout is 0.3 + 4 * 0.15 =
    // 0.9.
    DuziRoundTrip slow;
    slow.observe(0.3);
    EXPECT_DOUBLE_EQ(slow.timeout(), 0.9);
    slow.timedOut();
    slow.timedOut();
    EXPECT_DOUBLE_EQ(slow.timeout(), 2.0); // 3.6 cut to the ceiling
    slow.observe(0.1);
    EXPECT_EQ(slow.missed, 0);
    // The variation is worked out against the old average: 0.75 * 0.15 + 0.25 * |0.3 - 0.1| =
    // 0.1625. The average then moves by an eighth: 0.875 * 0.3 + 0.125 * 0.1 = 0.275.
    EXPECT_DOUBLE_EQ(slow.variation, 0.1625);
    EXPECT_DOUBLE_EQ(*slow.smoothed, 0.275);
}

TEST(DuziRoundTrip, BadSamplesChangeNothing)
{
    DuziRoundTrip trip;
    trip.observe(0.3);
    // A miss is pending beforehand, so a bad sample that was accepted would also show by clearing
    // it.
    trip.timedOut();
    const DuziRoundTrip before = trip;
    for (double bad : {-1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        trip.observe(bad);
        EXPECT_EQ(trip, before);
    }
    trip.observe(0);
    EXPECT_EQ(trip.missed, 0);
}

TEST(DuziRetrySchedule, DelaysAndAttemptsInAWindow)
{
    EXPECT_DOUBLE_EQ(DuziRetrySchedule::delay(-3), 0.1);
    EXPECT_DOUBLE_EQ(DuziRetrySchedule::delay(3), 0.8);
    EXPECT_DOUBLE_EQ(DuziRetrySchedule::delay(6), 5.0);
    EXPECT_DOUBLE_EQ(DuziRetrySchedule::delay(100), 5.0);

    // A try needs its wait as well as its timeout: 0.5 s has no room for the first 0.1 s wait,
    // while 0.6 s fits exactly one try.
    const struct { double window, timeout; int tries; } cases[] = {
        {0.5, 0.5, 0}, {0.6, 0.5, 1}, {10, 0.5, 6}, {9.05, 0.5, 6}, {8.9, 0.5, 5}, {0, 0.5, 0}, {-1, 0.5, 0},
    };
    for (auto c : cases) {
        EXPECT_EQ(DuziRetrySchedule::tries(c.window, c.timeout), c.tries) << c.window;
    }
}

TEST(DuziLinkHealth, Verdicts)
{
    using V = DuziLinkHealth::Verdict;
    // Rows are filled by position, so the field order matters. With now at 100, a last reply at 75
    // is 25 s of silence, and wakes at 90 and 84 lie 10 s and 16 s back, on either side of the
    // grace.
    const struct {
        const char* name;
        bool ready, unsupported;
        double createdAt;
        int failures;
        double lastReplyAt, lastWakeAt;
        int rebuilds;
        double now;
        V verdict;
    } cases[] = {
        {"unsupported is left alone", false, true, 0, 99, 0, 0, 0, 1000, V::healthy},
        {"deaf but just woke", true, false, 0, 5, 75, 90, 0, 100, V::healthy},
        {"deaf after the wake grace", true, false, 0, 5, 75, 84, 0, 100, V::rebuild},
        {"four failures are not deaf", true, false, 0, 4, 75, 0, 0, 100, V::healthy},
        {"exactly twenty seconds of silence", true, false, 0, 5, 80, 0, 0, 100, V::healthy},
        {"not ready, never rebuilt, after 6 s", false, false, 0, 0, 0, 0, 0, 6, V::rebuild},
        {"not ready, rebuilt once, after 6 s", false, false, 0, 0, 0, 0, 1, 6, V::healthy},
        {"not ready, rebuilt often, after 299 s", false, false, 0, 0, 0, 0, 7, 299, V::healthy},
        {"not ready, rebuilt often, after 301 s", false, false, 0, 0, 0, 0, 7, 301, V::rebuild},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DuziLinkHealth::verdict(c.ready, c.unsupported, c.createdAt, c.failures, c.lastReplyAt, c.lastWakeAt,
                                          c.rebuilds, c.now),
                  c.verdict)
            << c.name;
    }
}

} // namespace
} // namespace vorn
