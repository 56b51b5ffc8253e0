/*
 * Checks that work handed to the scheduler comes back through Qt's event loop, in order and on the
 * main thread, and that cancelled or abandoned work stays silent. The fixture owns the application
 * object and a helper that spins a local loop until a condition holds or a time limit passes. Each
 * test queues its work first and then spins the loop, since queued work waits until then.
 */
#include "platform/linux/QtScheduler.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace vorn;

namespace {

class QtSchedulerTest : public ::testing::Test {
protected:
    // Runs the event loop until `done` holds or `seconds` pass; answers whether it held.
    template <class Done>
    bool runUntil(Done done, double seconds = 5)
    {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        // The time limit quits the same loop as the poll, so a condition that never holds ends the
        // wait instead of hanging the run.
        QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
        poll.start();
        // A condition that already holds skips the loop. It is asked again afterwards because the
        // loop may have ended by the time limit.
        if (!done()) loop.exec();
        return done();
    }

    // QCoreApplication keeps referring to argc and argv, so they are declared before app: built
    // earlier and destroyed later.
    int argc = 1;
    char name[8] = "tests";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

} // namespace

TEST_F(QtSchedulerTest, PostsRunInOrderOnTheMainThreadFromAnyThread)
{
    QtScheduler scheduler;
    std::vector<int> order;
    std::atomic<int> fromWorkers{0};
    bool allOnMain = true;
    const auto mainThread = std::this_thread::get_id();
    for (int i = 0; i < 100; ++i) scheduler.post([&, i] { order.push_back(i); });
    EXPECT_TRUE(order.empty()); // nothing runs until the loop does
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (int i = 0; i < 50; ++i)
                scheduler.post([&] {
                    if (std::this_thread::get_id() != mainThread) allOnMain = false;
                    ++fromWorkers;
                });
            scheduler.postAfter(0.01, [&] { fromWorkers += 1000; });
        });
    for (auto& worker : workers) worker.join();
    // Four workers add 50 single steps and one delayed 1000 each, so the sum reaches 4200 only
    // after every post and timer has run.
    ASSERT_TRUE(runUntil([&] { return fromWorkers == 4 * 50 + 4 * 1000; }));
    EXPECT_TRUE(allOnMain);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST_F(QtSchedulerTest, TimersFireInDueOrderNotBeforeTheirTime)
{
    QtScheduler scheduler;
    std::vector<std::string> fired;
    const double start = scheduler.now();
    double firstAt = 0;
    // Queued as c, a, b so that due order differs from posting order.
    scheduler.postAfter(0.06, [&] { fired.push_back("c"); });
    scheduler.postAfter(0.02, [&] {
        firstAt = scheduler.now();
        fired.push_back("a");
    });
    scheduler.postAfter(0.04, [&] { fired.push_back("b"); });
    TimerHandle cancelled = scheduler.postAfter(0.03, [&] { fired.push_back("cancelled"); });
    cancelled.cancel();
    ASSERT_TRUE(runUntil([&] { return fired.size() >= 3; }));
    runUntil([] { return false; }, 0.05); // a cancelled timer must stay silent
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_GE(firstAt - start, 0.02);
    EXPECT_FALSE(cancelled.isActive());
}

TEST_F(QtSchedulerTest, RepeatingTimerStopsWhenCancelledFromItsOwnWork)
{
    QtScheduler scheduler;
    int ticks = 0;
    // Declared before the assignment because the work captures it by reference and cancels through
    // it on the third tick.
    TimerHandle timer;
    timer = scheduler.repeating(0.005, [&] {
        if (++ticks == 3) timer.cancel();
    });
    ASSERT_TRUE(runUntil([&] { return ticks >= 3; }));
    runUntil([] { return false; }, 0.05);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(QtSchedulerTest, DestroyingTheSchedulerDropsPendingWork)
{
    bool ran = false;
    {
        // The inner scope destroys the scheduler before the loop first runs, while both pieces of
        // work are still pending.
        QtScheduler scheduler;
        scheduler.post([&] { ran = true; });
        scheduler.postAfter(0.001, [&] { ran = true; });
    }
    runUntil([] { return false; }, 0.05);
    EXPECT_FALSE(ran);
}
