// The window manager frames what it manages and moves the focus on a click, as it does for a user;
// without one a window stays a child of the root.
#include "DesktopWait.h"
#include "SharedDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Xlib last: its macros break Qt's headers.
#include "DesktopConnection.h"

namespace vorn::test {
namespace {

TEST(WindowManager, OpenboxNamesItselfAndFramesAWindow)
{
    TestDesktop& desktop = sharedDesktop();
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    ASSERT_TRUE(desktop.windowManagerRunning());
    const auto check = desktop.x().windowProperty(desktop.x().root(), "_NET_SUPPORTING_WM_CHECK");
    ASSERT_TRUE(check);
    EXPECT_EQ(desktop.x().textProperty(*check, "_NET_WM_NAME"), "Openbox");

    DesktopApp* reader = desktop.startApp(DesktopAppSpec::keyReader("framed"));
    ASSERT_NE(reader, nullptr);
    EXPECT_NE(reader->frame, reader->window) << "openbox did not reparent the window into a frame";
    const QRect frame = desktop.areaOf(reader->frame);
    const QRect client = desktop.areaOf(reader->window);
    EXPECT_TRUE(frame.contains(client) && frame != client) << "the frame has no title bar or border around the window";
    EXPECT_EQ(desktop.x().windowProperty(desktop.x().root(), "_NET_ACTIVE_WINDOW"), reader->window);
}

TEST(WindowManager, WithoutOneAWindowStaysOnTheRootAndNothingClaimsTheScreen)
{
    TestDesktop desktop({.name = "bare", .windowManager = WindowManager::Absent});
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    EXPECT_FALSE(desktop.windowManagerRunning());
    DesktopApp* reader = desktop.startApp(DesktopAppSpec::keyReader("bare"));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->frame, reader->window);
    // The reader gives itself the focus: no window manager would.
    ASSERT_TRUE(desktop.typeText("ok"));
    EXPECT_TRUE(desktop.waitForKeys(*reader, {"o", "k"}));
}

TEST(WindowManager, AClickFocusesTheWindowUnderThePointerAndItGetsTheKeys)
{
    TestDesktop& desktop = sharedDesktop();
    ASSERT_TRUE(desktop.ready()) << desktop.lastFailure();
    DesktopApp* first = desktop.startApp(DesktopAppSpec::keyReader("first"));
    ASSERT_NE(first, nullptr);
    DesktopApp* second = desktop.startApp(DesktopAppSpec::keyReader("second"));
    ASSERT_NE(second, nullptr);
    // The newer window has the focus; openbox placed it so that part of the first one still shows.
    ASSERT_TRUE(desktop.typeText("b"));
    ASSERT_TRUE(desktop.waitForKeys(*second, {"b"}));

    const QRect firstArea = desktop.areaOf(first->window);
    const QRect secondArea = desktop.areaOf(second->frame);
    QPoint target = firstArea.center();
    for (const QPoint corner : {firstArea.topLeft() + QPoint(5, 5), firstArea.bottomRight() - QPoint(5, 5),
                                firstArea.topRight() + QPoint(-5, 5), firstArea.bottomLeft() + QPoint(5, -5)})
        if (!secondArea.contains(corner)) target = corner;
    ASSERT_FALSE(secondArea.contains(target)) << "the second window hides the first one entirely";

    desktop.clickAt(target);
    // The window manager moves the focus after it has seen the click, as keys typed at once by a
    // user would also find.
    ASSERT_TRUE(desktop.waitForFocus(first->window));
    ASSERT_TRUE(desktop.typeText("A1"));
    EXPECT_TRUE(desktop.waitForKeys(*first, {"A", "1"}));
    EXPECT_EQ(receivedKeys(*second), std::vector<std::string>{"b"});
    // The window manager names the active window on the root after it has moved the focus: on a
    // busy machine the keys can reach the window before the name changes.
    const auto active = [&] { return desktop.x().windowProperty(desktop.x().root(), "_NET_ACTIVE_WINDOW"); };
    for (const auto until = std::chrono::steady_clock::now() + kServiceStart;
         active() != first->window && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(active(), first->window);
}

} // namespace
} // namespace vorn::test
