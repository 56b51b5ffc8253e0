// A quit signal reaches the main loop as before; one the main loop does not take up in time is
// handed, on a thread of its own, to whatever ends the process; one it took up gets longer to finish
// while it saves, and only a moment more once it has saved.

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

TEST(QuitCountdown, AnUnansweredSignalIsHandedOnWithinItsTimeAndAnAnsweredOneWaitsUnlessItSaved)
{
    test::application();
    struct Case {
        const char* name;
        bool signalled;          // a quit signal comes
        bool loopRuns;           // the main loop takes the signal up
        bool saves;              // the quit reports its save (on take-up, or with no signal at all)
        double handedOnAfter;    // seconds: handed on no sooner
        double handedOnBefore;   // seconds: handed on by then (0: not within the look)
    };
    const Case cases[] = {
        {"a main loop that does not run", true, false, false, DuziQuitSignals::unansweredAfter,
         DuziQuitSignals::unansweredAfter + 0.4},
        {"a main loop that took the signal up and is still saving", true, true, false, 0, 0},
        {"a quit that took the signal up and saved", true, true, true, DuziQuitSignals::savedQuitEndsBy,
         DuziQuitSignals::savedQuitEndsBy + 0.4},
        {"a quit no signal asked for", false, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> handedOn = 0;
        std::atomic<bool> elsewhere = false;
        std::atomic<bool> handedOnSaved = false;
        int answered = 0;
        const auto mainThread = std::this_thread::get_id();
        DuziQuitSignals* watch = nullptr;
        DuziQuitSignals signals([&](int signal) {
            answered += signal == SIGTERM;
            if (c.saves) watch->quitSaved();
        });
        watch = &signals;
        ASSERT_TRUE(signals.isInstalled());
        signals.setOnUnanswered([&](int signal, bool saved) {
            elsewhere = std::this_thread::get_id() != mainThread;
            handedOnSaved = saved;
            handedOn += signal == SIGTERM;
        });
        const auto start = Clock::now();
        if (c.signalled) ASSERT_EQ(::raise(SIGTERM), 0);
        else signals.quitSaved();
        const double look = DuziQuitSignals::unansweredAfter + 0.6;
        while (since(start) < look) {
            if (c.loopRuns) QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (c.handedOnBefore > 0 && handedOn.load()) break;
        }
        if (c.handedOnBefore > 0) {
            EXPECT_EQ(handedOn.load(), 1);
            EXPECT_TRUE(elsewhere.load());
            EXPECT_EQ(handedOnSaved.load(), c.saves);
            EXPECT_GE(since(start), c.handedOnAfter - 0.05);
            EXPECT_LT(since(start), c.handedOnBefore);
            EXPECT_EQ(answered, c.loopRuns ? 1 : 0);
        } else {
            EXPECT_EQ(handedOn.load(), 0);
            EXPECT_EQ(answered, c.signalled ? 1 : 0);
        }
        // Going away (the end of an orderly quit) stops the countdown.
    }
}
