// A quit signal reaches the main loop even when whoever started the program had it blocked: a
// launcher or session that blocks SIGTERM in its own thread passes the blocked mask on through fork
// and exec, and the signal would then wait, pending, for as long as the program runs.

#include "app/qt/DuziQuitSignals.h"

#include "TestApplication.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <thread>

using namespace vorn;

namespace {

// Blocks `number` on this thread while it lives; a signal still pending then is taken off before the
// mask goes back, so that it cannot end the test.
class BlockedSignal {
public:
    explicit BlockedSignal(int number)
    {
        sigemptyset(&set_);
        sigaddset(&set_, number);
        pthread_sigmask(SIG_BLOCK, &set_, &before_);
    }
    ~BlockedSignal()
    {
        pthread_sigmask(SIG_BLOCK, &set_, nullptr);
        const timespec none{};
        while (sigtimedwait(&set_, nullptr, &none) > 0) {}
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    BlockedSignal(const BlockedSignal&) = delete;
    BlockedSignal& operator=(const BlockedSignal&) = delete;

private:
    sigset_t set_{};
    sigset_t before_{};
};

} // namespace

TEST(DuziQuitSignals, AQuitSignalBlockedByWhoeverStartedTheProgramStillReachesTheMainLoop)
{
    test::application();
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        const BlockedSignal inherited(number);
        int answered = 0;
        DuziQuitSignals signals([&](int signal) { answered = signal; });
        ASSERT_TRUE(signals.isInstalled());
        signals.setOnUnanswered([](int, bool) {});
        // Sent to this thread only: no other thread of the test can take it instead.
        ASSERT_EQ(::raise(number), 0);
        // A bound for a machine under load, not a measure: the signal comes at once or never.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (answered == 0 && std::chrono::steady_clock::now() < giveUp) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(answered, number) << "the signal stayed pending";
    }
}
