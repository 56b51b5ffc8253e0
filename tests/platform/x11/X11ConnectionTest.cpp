// Our own X connection: X errors must never end the program, and traps see only their own.

#include <gtest/gtest.h>

#include "platform/x11/X11Connection.h"
#include "XvfbServer.h"

#include <X11/Xlib.h>

namespace vorn {
namespace {

TEST(X11ConnectionTest, AnUnreachableDisplayGivesNoConnection)
{
    EXPECT_EQ(X11Connection::open(":9999"), nullptr);
}

TEST(X11ConnectionTest, ErrorsAreCaughtByTheTrapOfTheirRequestAndNeverEndTheProgram)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    auto connection = X11Connection::open(server.displayName());
    ASSERT_TRUE(connection);
    Display* display = connection->display();
    const Window missing = 0x3FFFFF; // no client owns this id

    // Outside a trap (Xlib's default handler would exit here): counted, nothing else.
    XMapWindow(display, missing);
    XSync(display, False);
    EXPECT_EQ(connection->untrappedErrors(), 1u);

    // An error of a request made before the trap is not the trap's.
    XMapWindow(display, missing);
    {
        X11Connection::ErrorTrap trap(*connection, true);
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        EXPECT_FALSE(trap.failed());
    }
    EXPECT_EQ(connection->untrappedErrors(), 2u);

    {
        X11Connection::ErrorTrap outer(*connection, true);
        {
            X11Connection::ErrorTrap inner(*connection, true);
            XMapWindow(display, missing);
            EXPECT_EQ(inner.firstErrorCode(), BadWindow);
        }
        EXPECT_FALSE(outer.failed()) << "the inner trap took its own error";
        XUnmapWindow(display, missing);
        EXPECT_TRUE(outer.failed());
    }

    // An outer trap's error that only comes in while an inner trap waits for a reply stays the outer
    // trap's: it is not lost, and the inner trap does not fail for it.
    {
        X11Connection::ErrorTrap outer(*connection, true);
        XMapWindow(display, missing); // no reply: the error waits in the stream
        {
            X11Connection::ErrorTrap inner(*connection, true);
            Window focus = 0;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert); // a reply, read after the error
            EXPECT_FALSE(inner.failed());
        }
        EXPECT_EQ(outer.firstErrorCode(), BadWindow);
    }
    EXPECT_EQ(connection->untrappedErrors(), 2u);

    // A toolkit that installs its own handler later does not take our errors away.
    XSetErrorHandler([](Display*, XErrorEvent*) -> int { ADD_FAILURE() << "our error reached a foreign handler"; return 0; });
    {
        X11Connection::ErrorTrap trap(*connection, true);
        XMapWindow(display, missing);
        EXPECT_TRUE(trap.failed());
    }
    XSetErrorHandler(nullptr); // the next connection or trap installs ours again
}

TEST(X11ConnectionTest, AListenerMayRemoveListenersWhileEventsAreDispatched)
{
    test::XvfbServer server;
    ASSERT_TRUE(server.running()) << server.failure();
    auto connection = X11Connection::open(server.displayName());
    ASSERT_TRUE(connection);
    connection->addRootEventMask(PropertyChangeMask);
    int seenBySecond = 0;
    int second = 0;
    connection->addListener([&](const _XEvent&) { connection->removeListener(second); });
    second = connection->addListener([&](const _XEvent&) { ++seenBySecond; });

    Display* display = connection->display();
    const Atom atom = XInternAtom(display, "VORN_TEST", False);
    for (int i = 0; i < 3; ++i) {
        const long value = i;
        XChangeProperty(display, connection->root(), atom, atom, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
    }
    XSync(display, False);
    connection->processPending();
    EXPECT_EQ(seenBySecond, 1) << "removed after the first event, never called again";
}

} // namespace
} // namespace vorn
