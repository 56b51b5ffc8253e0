/*
 * Clicks fake mouse buttons on a private X server and checks the tap from both ends: the events
 * its handler hears and the buttons an ordinary window under the pointer still receives. Scene
 * ties these together, with one connection owning the window, another pressing the buttons, and a
 * fake main thread that runs only when a test advances it. A test calls start() first, then sets
 * taken buttons or a remap, and gives the tap time to apply them before clicking. Reading the
 * window's events consumes them, so each check covers only what came since the last.
 */
#include <gtest/gtest.h>

#include "platform/x11/X11MouseButtonTap.h"
#include "platform/x11/X11MouseButtons.h"

#include "X11TestSupport.h"
#include "XvfbServer.h"
#include "base/FakeScheduler.h"

#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace vorn {
namespace {

using namespace std::chrono_literals;

// X counts from 1, has middle and right the other way round, and keeps 4 to 7 for the wheel. So 1
// becomes 3, 2 stays 2, and from 3 on the difference is 5: 3 gives 8, 31 gives 36.
TEST(X11MouseButtons, TranslationBothWays)
{
    struct Case {
        std::int64_t button;
        unsigned x;
    };
    for (const Case c : {Case{0, 1}, Case{1, 3}, Case{2, 2}, Case{3, 8}, Case{4, 9}, Case{31, 36}}) {
        EXPECT_EQ(X11MouseButtons::toX(c.button), c.x);
        EXPECT_EQ(X11MouseButtons::fromX(c.x), c.button);
    }
    for (unsigned wheel : {0u, 4u, 5u, 6u, 7u}) EXPECT_EQ(X11MouseButtons::fromX(wheel), std::nullopt) << wheel;
    EXPECT_EQ(X11MouseButtons::toX(-1), std::nullopt);
    // 251 + 5 is 256, one more than the eight bits of an X button number can hold.
    EXPECT_EQ(X11MouseButtons::toX(251), std::nullopt);
}

// A window under the pointer that writes down the buttons it receives.
struct Scene {
    // Declared first so that it is destroyed last; the tap, declared last, goes before the
    // scheduler, the event list and the server it works with.
    test::XvfbServer server;
    std::unique_ptr<test::TestClient> app;   // owns the window
    std::unique_ptr<test::TestClient> mouse; // presses the buttons
    Window window = 0;
    FakeScheduler mainThread;
    std::vector<MouseButtonEvent> handled;
    std::unique_ptr<X11MouseButtonTap> tap;

    bool start()
    {
        if (!server.running()) return false;
        app = std::make_unique<test::TestClient>(server.displayName());
        mouse = std::make_unique<test::TestClient>(server.displayName());
        window = app->createWindow(0, 0, 300, 300, "target", "Target");
        XSelectInput(app->display(), window, ButtonPressMask | ButtonReleaseMask);
        // Inside the 300 by 300 window, so that clicks which aren't taken land on it.
        mouse->warpPointer(100, 100);
        app->sync();
        tap = std::make_unique<X11MouseButtonTap>(server.displayName(), mainThread, nullptr, std::filesystem::path{});
        // The handler passes every event, so what the window misses is due to the taken buttons
        // and not to a verdict.
        return tap->create([this](const MouseButtonEvent& e) {
            handled.push_back(e);
            return MouseTapVerdict::pass();
        });
    }
    void click(unsigned xButton)
    {
        XTestFakeButtonEvent(mouse->display(), xButton, True, CurrentTime);
        XTestFakeButtonEvent(mouse->display(), xButton, False, CurrentTime);
        // Once this returns the server has processed both events, but the tap and the main thread
        // may still have to handle them.
        XSync(mouse->display(), False);
    }
    // Serves the main thread until `done` or the time-out.
    bool serveUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 2000ms)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            mainThread.advance(0);
            if (done()) return true;
            std::this_thread::sleep_for(10ms);
        }
        // A last look, for a condition that came true during the final sleep.
        return done();
    }
    // The buttons the window received so far, presses positive and releases negative.
    std::vector<int> received()
    {
        std::vector<int> out;
        // The round trip brings in every event the server has already sent to this connection, so
        // the loop doesn't stop short.
        XSync(app->display(), False);
        while (XPending(app->display()) > 0) {
            XEvent event;
            XNextEvent(app->display(), &event);
            if (event.type == ButtonPress) out.push_back(static_cast<int>(event.xbutton.button));
            if (event.type == ButtonRelease) out.push_back(-static_cast<int>(event.xbutton.button));
        }
        return out;
    }
    // A plain wait that doesn't serve the main thread, for changes with no condition to poll and
    // for showing that nothing more arrives.
    void settle() { std::this_thread::sleep_for(150ms); }
};

TEST(X11MouseButtonTap, TakenButtonsNeverReachTheWindowAndEveryEventIsReportedOnce)
{
    Scene scene;
    ASSERT_TRUE(scene.start()) << scene.server.failure();
    scene.tap->setTakenButtons({3});
    ASSERT_TRUE(scene.serveUntil([&] { return scene.tap->enabled() && scene.tap->inRunLoop(); }));
    scene.settle();

    scene.click(8); // back: taken
    scene.click(9); // forward: not taken
    scene.click(4); // the wheel: never reported
    ASSERT_TRUE(scene.serveUntil([&] { return scene.handled.size() >= 4; })) << [&] {
        std::string seen;
        for (auto& e : scene.handled) seen += std::to_string(e.button) + (e.isPress ? "+ " : "- ");
        return seen;
    }();
    // Four events are enough to end the wait above; waiting and serving once more would reveal a
    // duplicate or a reported wheel click.
    scene.settle();
    scene.mainThread.advance(0);
    EXPECT_EQ(scene.handled, (std::vector<MouseButtonEvent>{{3, true}, {3, false}, {4, true}, {4, false}}));
    EXPECT_EQ(scene.received(), (std::vector<int>{9, -9, 4, -4}));
}

TEST(X11MouseButtonTap, RemapRewritesForEveryoneAndIsPutBack)
{
    Scene scene;
    ASSERT_TRUE(scene.start()) << scene.server.failure();
    // Button 4 is X button 9, so a click on 9 should reach the window as 2 while the handler still
    // hears 4.
    scene.tap->setRemap(MouseButtonRemap{4, 2});
    scene.settle();
    scene.click(9);
    ASSERT_TRUE(scene.serveUntil([&] { return scene.handled.size() >= 2; }));
    EXPECT_EQ(scene.handled.front(), (MouseButtonEvent{4, true})); // the physical button
    EXPECT_EQ(scene.received(), (std::vector<int>{2, -2}));

    scene.tap->setRemap(std::nullopt);
    scene.settle();
    scene.click(9);
    scene.settle();
    EXPECT_EQ(scene.received(), (std::vector<int>{9, -9}));

    scene.tap->setRemap(MouseButtonRemap{4, 2});
    scene.settle();
    // The remap is still set here, so destroy() itself has to restore the button.
    scene.tap->destroy();
    scene.click(9);
    scene.settle();
    EXPECT_EQ(scene.received(), (std::vector<int>{9, -9}));
}

TEST(X11MouseButtonTap, AButtonHeldByAnotherClientIsTakenSoonAfterItsRelease)
{
    Scene scene;
    ASSERT_TRUE(scene.start()) << scene.server.failure();
    test::TestClient other(scene.server.displayName());
    // Only one client can hold a passive grab on a given button, modifier and window, so this one
    // stands in the way of the tap's.
    XGrabButton(other.display(), 8, AnyModifier, other.root(), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                None, None);
    other.sync();
    scene.tap->setTakenButtons({3});
    scene.settle();
    EXPECT_FALSE(scene.tap->enabled());
    XUngrabButton(other.display(), 8, AnyModifier, other.root());
    other.sync();
    const auto released = std::chrono::steady_clock::now();
    // Nothing is called on the tap after the release, so it has to recover by itself. The wait is
    // longer than the 3500 ms limit below, so a slow recovery is told apart from none.
    EXPECT_TRUE(scene.serveUntil([&] { return scene.tap->enabled(); }, 4000ms));
    EXPECT_LE(std::chrono::steady_clock::now() - released, 3500ms);
    scene.click(8);
    scene.settle();
    EXPECT_EQ(scene.received(), std::vector<int>{});
}

TEST(X11MouseButtonTap, ABusyMainThreadDoesNotFreezeThePointer)
{
    Scene scene;
    ASSERT_TRUE(scene.start()) << scene.server.failure();
    scene.tap->setTakenButtons({3});
    ASSERT_TRUE(scene.serveUntil([&] { return scene.tap->enabled(); }));
    scene.settle();
    // The taken button stays down while the main thread is idle; a pointer frozen until that
    // thread answered would ignore the motion below.
    XTestFakeButtonEvent(scene.mouse->display(), 8, True, CurrentTime);
    XSync(scene.mouse->display(), False);
    // The main thread serves nothing for a second, yet the pointer follows.
    std::this_thread::sleep_for(1s);
    // Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(scene.mouse->display(), -1, 220, 180, CurrentTime);
    XSync(scene.mouse->display(), False);
    std::this_thread::sleep_for(100ms);
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(scene.mouse->display(), scene.mouse->root(), &root, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_EQ(rx, 220);
    EXPECT_EQ(ry, 180);
    XTestFakeButtonEvent(scene.mouse->display(), 8, False, CurrentTime);
    XSync(scene.mouse->display(), False);
    // The press and release from the idle time are not lost: both arrive once the main thread is
    // served again.
    ASSERT_TRUE(scene.serveUntil([&] { return scene.handled.size() >= 2; }));
    EXPECT_EQ(scene.received(), std::vector<int>{});
}

} // namespace
} // namespace vorn
