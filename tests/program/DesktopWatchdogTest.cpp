// The watchdog's thread: silent at rest, it releases a held desktop whose main thread stops running
// posted work, from its own thread, and tells the main thread once it runs again.

#include "base/FakeScheduler.h"
#include "program/DesktopWatchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

using namespace vorn;

namespace {

bool waitUntil(const std::function<bool()>& done, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace

TEST(DesktopWatchdog, ReleasesFromItsOwnThreadWhileTheMainThreadIsSilentAndSaysWhenItIsBack)
{
    FakeScheduler main; // runs posted work only when the test lets the "main thread" run
    std::atomic<int> releases = 0;
    std::atomic<bool> releasedElsewhere = false;
    std::string why;
    int recovered = 0;
    const auto testThread = std::this_thread::get_id();
    DesktopWatchdog watchdog({.main = main,
                              .release =
                                  [&](const std::string& text) {
                                      why = text;
                                      releasedElsewhere = std::this_thread::get_id() != testThread;
                                      ++releases;
                                  },
                              .recovered = [&] { ++recovered; },
                              .timing = {.tick = 0.01, .stalledAfter = 0.15, .linger = 0.05}});

    // At rest nothing is asked of the main thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(main.runPending(), 0u);

    // Held and answering: pings come and are answered, nothing is released.
    watchdog.setHeld(true);
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        main.runPending();
    }
    EXPECT_EQ(releases.load(), 0);

    // Silent: released once, on the watchdog's thread, with the reason.
    ASSERT_TRUE(waitUntil([&] { return releases.load() > 0; }, 2.0));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(releases.load(), 1);
    EXPECT_TRUE(releasedElsewhere.load());
    EXPECT_NE(why.find("has not answered"), std::string::npos) << why;
    EXPECT_EQ(recovered, 0);

    // Back: told once, on the main thread, then answering as before.
    main.runPending();
    EXPECT_EQ(recovered, 1);
    watchdog.setHeld(false);
    EXPECT_TRUE(waitUntil([&] { return !watchdog.armed(); }, 1.0));
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        main.runPending();
    }
    EXPECT_EQ(releases.load(), 1);
    EXPECT_EQ(recovered, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(main.runPending(), 0u); // at rest again
}
