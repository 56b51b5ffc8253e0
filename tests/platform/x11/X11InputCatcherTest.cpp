// The input-only catcher behind a ring on a private Xvfb: a click beyond the ring reaches it, and a
// click on the ring's window reaches the ring, also where the catcher ended up stacked above it (as a
// window manager that restacks its frames leaves an override-redirect window).
#include <gtest/gtest.h>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11InputCatcher.h"
#include "X11TestSupport.h"
#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace vorn {
namespace {

TEST(X11InputCatcher, TheRingsWindowGetsItsClicksWhereverTheCatcherIsStacked)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    auto connection = X11Connection::open(server.displayName());
    ASSERT_TRUE(connection);
    test::TestClient person(server.displayName());
    Display* client = person.display();

    // The ring's window, which counts the presses it gets.
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.event_mask = ButtonPressMask;
    const Window ring = XCreateWindow(client, person.root(), 100, 100, 200, 200, 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect | CWEventMask, &attributes);
    XMapRaised(client, ring);
    XSync(client, False);

    struct Case {
        bool stackedAbove; // the catcher raised over the ring after it was placed
        int x, y;
        bool catcherGetsIt;
    };
    const Case cases[] = {{false, 20, 20, true}, {false, 200, 200, false}, {true, 200, 200, false}, {true, 600, 400, true}};
    for (const Case& c : cases) {
        int caught = 0;
        X11InputCatcher catcher(*connection, 0, 0, 640, 480, [&] { ++caught; });
        const X11InputCatcher::Hole hole{100, 100, 200, 200};
        catcher.showBelow(ring, &hole);
        if (c.stackedAbove) {
            XRaiseWindow(connection->display(), catcher.window());
            XSync(connection->display(), False);
        }
        XSync(client, False);
        XEvent drained;
        while (XCheckWindowEvent(client, ring, ButtonPressMask, &drained)) {
        }
        XTestFakeMotionEvent(client, 0, c.x, c.y, CurrentTime);
        XTestFakeButtonEvent(client, 1, True, CurrentTime);
        XTestFakeButtonEvent(client, 1, False, CurrentTime);
        XSync(client, False);
        bool ringGotIt = false;
        for (int i = 0; i < 50 && !caught && !ringGotIt; ++i) {
            connection->processPending();
            ringGotIt = XCheckWindowEvent(client, ring, ButtonPressMask, &drained);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(caught, c.catcherGetsIt ? 1 : 0) << c.x << "," << c.y << (c.stackedAbove ? " above" : " below");
        EXPECT_EQ(ringGotIt, !c.catcherGetsIt) << c.x << "," << c.y << (c.stackedAbove ? " above" : " below");
    }
}

} // namespace
} // namespace vorn
