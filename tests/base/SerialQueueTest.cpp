#include "base/SerialQueue.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <pthread.h>
#include <stdexcept>
#include <vector>

using namespace vorn;

TEST(SerialQueue, RunsJobsInOrderOnItsOwnNamedThread)
{
    SerialQueue queue{"vorn.test.queue"};
    std::vector<int> order; // touched only by the queue's thread until waitUntilIdle
    std::atomic<bool> onQueue{true};
    char name[32] = {};
    for (int i = 0; i < 1000; ++i)
        queue.async([&, i] {
            if (!queue.isCurrent()) onQueue = false;
            order.push_back(i);
        });
    queue.async([&] { pthread_getname_np(pthread_self(), name, sizeof name); });
    queue.waitUntilIdle();
    ASSERT_EQ(order.size(), 1000u);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(onQueue);
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_STREQ(name, "vorn.test.queue");
}

TEST(SerialQueue, SyncWaitsAndIsSafeFromInsideAJob)
{
    SerialQueue queue{"sync"};
    int value = 0;
    queue.async([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        value = 1;
    });
    queue.sync([&] { value *= 10; });
    EXPECT_EQ(value, 10);
    queue.sync([&] { queue.sync([&] { value += 1; }); }); // nested sync must not deadlock
    EXPECT_EQ(value, 11);
}

TEST(SerialQueue, DestructionRunsEverythingQueuedAndSurvivesThrowingJobs)
{
    std::atomic<int> ran{0};
    {
        SerialQueue queue{"drain"};
        queue.async([] { throw std::runtime_error("job failed"); });
        for (int i = 0; i < 100; ++i)
            queue.async([&] {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                ++ran;
            });
    }
    EXPECT_EQ(ran, 100);
}
