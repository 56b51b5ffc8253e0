#include "diagnostics/DuziMemoryRelief.h"

#include "base/FakeScheduler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vorn {
namespace {

TEST(DuziMemoryRelief, ANewRequestReplacesThePendingOne)
{
    FakeScheduler scheduler;
    std::atomic<int> releases{0};
    std::atomic<bool> offMainThread{true};
    const auto mainThread = std::this_thread::get_id();
    {
        DuziMemoryRelief relief(scheduler, [&] {
            offMainThread = offMainThread && std::this_thread::get_id() != mainThread;
            ++releases;
        });
        relief.schedule(1.0);
        scheduler.advance(0.6);
        relief.schedule(0.5); // replaces the first: due at 1.1, not 1.0
        scheduler.advance(0.45);
        EXPECT_EQ(scheduler.pendingCount(), 1u);
        scheduler.advance(0.1);
        EXPECT_EQ(scheduler.pendingCount(), 0u);
    } // the worker runs what it was given before it goes
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(offMainThread);
}

TEST(DuziMemoryRelief, GoneBeforeItsTimeReleasesNothing)
{
    FakeScheduler scheduler;
    int releases = 0;
    {
        DuziMemoryRelief relief(scheduler, [&] { ++releases; });
        relief.schedule(0.5);
    }
    scheduler.advance(1);
    EXPECT_EQ(releases, 0);
    DuziMemoryRelief::releaseFreeMemory(); // the real one only needs to run
}

} // namespace
} // namespace vorn
