// Whether a compositing manager runs, followed on a private Xvfb while clients take and drop the
// screen's compositing-manager selection as a compositor does when it starts, stops, crashes or is
// replaced. The answer follows at once, with no event loop to dispatch the changes.
#include <gtest/gtest.h>

#include "platform/x11/X11CompositorWatch.h"
#include "platform/x11/X11Connection.h"
#include "XvfbServer.h"

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <thread>

namespace vorn {
namespace {

// A client that plays a compositing manager: it owns _NET_WM_CM_S0 through a window of its own.
struct PretendCompositor {
    explicit PretendCompositor(const std::string& display) : client(XOpenDisplay(display.c_str()))
    {
        window = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(client, XInternAtom(client, "_NET_WM_CM_S0", False), window, CurrentTime);
        XSync(client, False);
    }
    ~PretendCompositor() { quit(); }
    void quit()
    {
        if (client) XCloseDisplay(client);
        client = nullptr;
    }
    void destroyWindow()
    {
        XDestroyWindow(client, window);
        XSync(client, False);
    }
    void disown()
    {
        XSetSelectionOwner(client, XInternAtom(client, "_NET_WM_CM_S0", False), None, CurrentTime);
        XSync(client, False);
    }
    Display* client;
    Window window = 0;
};

// A client's end reaches the server on its own time: XCloseDisplay does not wait for the server to
// drop the client, so the news may come a moment after the call returns.
bool settlesOn(X11CompositorWatch& watch, bool expected)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (watch.running() != expected) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(X11CompositorWatch, FollowsTheSelectionOwnerAsCompositorsComeAndGo)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    auto connection = X11Connection::open(server.displayName());
    ASSERT_TRUE(connection);
    X11CompositorWatch watch(*connection);
    ASSERT_TRUE(watch.watching()) << "Xvfb offers XFixes";
    EXPECT_FALSE(watch.running());

    {
        PretendCompositor first(server.displayName());
        EXPECT_TRUE(watch.running()) << "a compositor started";
        first.quit();
        EXPECT_TRUE(settlesOn(watch, false)) << "its client ended (a crash)";
    }
    {
        PretendCompositor second(server.displayName());
        EXPECT_TRUE(watch.running());
        second.destroyWindow();
        EXPECT_FALSE(watch.running()) << "its selection window went";
    }
    {
        PretendCompositor third(server.displayName());
        PretendCompositor replacing(server.displayName());
        third.quit();
        EXPECT_TRUE(watch.running()) << "a replacement took over before the old one ended";
        replacing.disown();
        EXPECT_FALSE(watch.running()) << "it gave the selection up";
    }

    // Another client's selection changes nothing.
    Display* other = XOpenDisplay(server.displayName().c_str());
    const Window window = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(other, XInternAtom(other, "_NET_SYSTEM_TRAY_S0", False), window, CurrentTime);
    XSync(other, False);
    EXPECT_FALSE(watch.running());
    XCloseDisplay(other);
}

TEST(X11CompositorWatch, AWatchMadeWhileACompositorRunsSeesIt)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    PretendCompositor running(server.displayName());
    auto connection = X11Connection::open(server.displayName());
    ASSERT_TRUE(connection);
    X11CompositorWatch watch(*connection);
    EXPECT_TRUE(watch.running());
}

TEST(X11CompositorWatch, OnlyAnOwnerSetMeansRunning)
{
    using Change = X11CompositorWatch::Change;
    EXPECT_TRUE(X11CompositorWatch::runningAfter(Change::ownerSet, 0x400001));
    EXPECT_FALSE(X11CompositorWatch::runningAfter(Change::ownerSet, None));
    EXPECT_FALSE(X11CompositorWatch::runningAfter(Change::ownerWindowGone, 0x400001));
    EXPECT_FALSE(X11CompositorWatch::runningAfter(Change::ownerClientClosed, 0x400001));
}

} // namespace
} // namespace vorn
