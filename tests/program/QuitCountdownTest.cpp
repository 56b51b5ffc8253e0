// A quit signal reaches the main loop as before; one the main loop does not take up in time is
// handed, on a thread of its own, to whatever ends the process; one it took up gets longer to finish.

#include "app/qt/DuziQuitSignals.h"

#include "TestApplication.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

using namespace vorn;

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

TEST(QuitCountdown, AnUnansweredSignalIsHandedOnWithinItsTimeAndAnAnsweredOneWaits)
{
    test::application();
    struct Case {
        const char* name;
        bool loopRuns;           // the main loop takes the signal up
        double handedOnBefore;   // seconds: handed on by then (0: not within the look)
    };
    const Case cases[] = {
        {"a main loop that does not run", false, DuziQuitSignals::unansweredAfter + 0.4},
        {"a main loop that took the signal up", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> handedOn = 0;
        std::atomic<bool> elsewhere = false;
        int answered = 0;
        const auto mainThread = std::this_thread::get_id();
        DuziQuitSignals signals([&](int signal) { answered += signal == SIGTERM; });
        ASSERT_TRUE(signals.isInstalled());
        signals.setOnUnanswered([&](int signal) {
            elsewhere = std::this_thread::get_id() != mainThread;
            handedOn += signal == SIGTERM;
        });
        const auto start = Clock::now();
        ASSERT_EQ(::raise(SIGTERM), 0);
        const double look = DuziQuitSignals::unansweredAfter + 0.6;
        while (since(start) < look) {
            if (c.loopRuns) QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (c.handedOnBefore > 0 && handedOn.load()) break;
        }
        if (c.handedOnBefore > 0) {
            EXPECT_EQ(handedOn.load(), 1);
            EXPECT_TRUE(elsewhere.load());
            EXPECT_GE(since(start), DuziQuitSignals::unansweredAfter - 0.05);
            EXPECT_LT(since(start), c.handedOnBefore);
            EXPECT_EQ(answered, 0);
        } else {
            EXPECT_EQ(handedOn.load(), 0);
            EXPECT_EQ(answered, 1);
        }
        // Going away (the end of an orderly quit) stops the countdown.
    }
}
