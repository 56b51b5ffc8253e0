/*
 * Checks the numbering that lets replies be told apart. Ids rotate through 2 to 15; the pool sets
 * a timed-out id aside for 60 s, prefers the free id that has waited longest, and still issues one
 * when none is free. Times are passed in as plain numbers, so nothing here sleeps. The order
 * counter is tested separately, with two real threads drawing from it.
 */
#include "input/hidpp/DuziSoftwareID.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace vorn {
namespace {

TEST(DuziSoftwareID, CycleStaysInOurRange)
{
    // Besides the wrap from 15, any input outside 2 to 15 restarts at 2.
    const struct { int in, out; } cases[] = {{2, 3}, {7, 8}, {14, 15}, {15, 2}, {0, 2}, {1, 2}, {16, 2}, {200, 2}};
    for (auto c : cases) {
        EXPECT_EQ(DuziSoftwareID::next(std::uint8_t(c.in)), c.out) << c.in;
    }
}

TEST(DuziSoftwareIDPool, FreshPoolIssuesTwoToFifteenThenStartsAgain)
{
    DuziSoftwareIDPool pool;
    std::vector<int> issued;
    for (int i = 0; i < 16; ++i) {
        issued.push_back(pool.next(0));
    }
    EXPECT_EQ(issued, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 2, 3}));
}

TEST(DuziSoftwareIDPool, QuarantineSkipsAnIdForAMinute)
{
    DuziSoftwareIDPool pool;
    pool.next(0); // 2
    pool.next(0); // 3
    pool.timedOut(3, 100);
    EXPECT_TRUE(pool.isSuspect(3, 159.9));
    EXPECT_FALSE(pool.isSuspect(3, 160));
    // The draws run from 100 to 139, all before the quarantine ends at 160, and go round the other
    // 13 ids about three times.
    for (int i = 0; i < 40; ++i) {
        EXPECT_NE(pool.next(100 + i), 3);
    }
    // Once free it has waited longest and comes next.
    EXPECT_EQ(pool.next(160), 3);

    // A second time-out restarts the quarantine.
    pool.timedOut(5, 0);
    // The end moves from 60 to 110, so 100 is still inside.
    pool.timedOut(5, 50);
    EXPECT_TRUE(pool.isSuspect(5, 100));
}

TEST(DuziSoftwareIDPool, IdsOutsideOurRangeAreIgnored)
{
    DuziSoftwareIDPool pool;
    for (int id : {0, 1, 16, 255}) {
        pool.timedOut(std::uint8_t(id), 10);
    }
    EXPECT_EQ(pool, DuziSoftwareIDPool{});
}

TEST(DuziSoftwareIDPool, AllQuarantinedFallsBackToTheSoonestEndAndNeverTheKernelsId)
{
    DuziSoftwareIDPool pool;
    for (int id = 2; id <= 15; ++id) {
        // Id 9 is due back at 65 and the rest at 70, which makes 9 the soonest at time 20.
        pool.timedOut(std::uint8_t(id), id == 9 ? 5.0 : 10.0);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pool.next(20), 9);
    }
    EXPECT_TRUE(pool.isSuspect(9, 20)); // the fallback leaves the quarantine in place
    // Once 9 is free it is no longer the fallback; nothing issued is ever 0 or 1.
    std::set<int> seen;
    // The times run from 65 to 94, crossing the moment at 70 when the other ids come free.
    for (int i = 0; i < 30; ++i) {
        seen.insert(pool.next(65 + i));
    }
    EXPECT_FALSE(seen.contains(0));
    EXPECT_FALSE(seen.contains(1));
}

TEST(DuziOrder, ConcurrentCallersNeverShareANumber)
{
    constexpr int perThread = 20000;
    std::vector<int> a, b;
    a.reserve(perThread);
    b.reserve(perThread);
    // Each thread fills only its own vector, and both are read after the joins, so the counter is
    // the sole shared state.
    std::thread one([&] { for (int i = 0; i < perThread; ++i) a.push_back(DuziOrder::next()); });
    std::thread two([&] { for (int i = 0; i < perThread; ++i) b.push_back(DuziOrder::next()); });
    one.join();
    two.join();
    std::set<int> all(a.begin(), a.end());
    all.insert(b.begin(), b.end());
    // A number drawn twice would collapse in the set and make it smaller than 40000.
    EXPECT_EQ(all.size(), std::size_t(2 * perThread));
    EXPECT_EQ(*all.rbegin() - *all.begin(), 2 * perThread - 1); // consecutive
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
}

} // namespace
} // namespace vorn
