// The key sender typing into a window of its own under a private Xvfb; the window's connection
// records what arrives.

#include <gtest/gtest.h>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeySender.h"
#include "platform/x11/X11PointerQuery.h"
#include "X11TestSupport.h"
#include "XvfbServer.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <unistd.h>

namespace vorn {
namespace {

using test::TestClient;

// One key event as the target window saw it. The defaulted equality lets whole vectors be
// compared, so order, direction, symbol and modifier state must all match.
struct Received {
    bool isPress;
    KeySym keysym;
    unsigned int state;
    bool operator==(const Received&) const = default;
};

// Pairs the sender with a focused window on a second connection to the same server. SetUp() uses
// fatal assertions: a failed one skips the test body, which would otherwise use null pointers.
class X11KeySenderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.failure();
        connection = X11Connection::open(server.displayName());
        ASSERT_TRUE(connection);
        sender = std::make_unique<X11KeySender>(*connection, &ledger);
        target = std::make_unique<TestClient>(server.displayName());
        window = target->createWindow(0, 0, 200, 200, "target", "Target");
        XSelectInput(target->display(), window, KeyPressMask | KeyReleaseMask);
        target->focus(window);
    }

    // Runs all 20 rounds of 5 ms, about a tenth of a second, even once events have arrived, so a
    // late extra event shows and an empty result means nothing came in that time. Events are
    // consumed: the next call returns only newer ones.
    std::vector<Received> drain()
    {
        std::vector<Received> received;
        target->sync();
        for (int round = 0; round < 20; ++round) {
            while (XPending(target->display())) {
                XEvent event;
                XNextEvent(target->display(), &event);
                // MappingNotify reaches clients whatever mask they selected, so other event types
                // have to be skipped.
                if (event.type != KeyPress && event.type != KeyRelease) continue;
                // The low eight bits are the modifiers, ShiftMask to Mod5Mask; the mask drops the
                // button bits above them.
                received.push_back({event.type == KeyPress,
                                    keysymOf(event.xkey.keycode),
                                    event.xkey.state & 0xFF});
            }
            usleep(5000);
            target->sync();
        }
        return received;
    }

    // The unshifted symbol of a key code, whatever modifiers the event carried.
    KeySym keysymOf(unsigned int keyCode) const
    {
        int perCode = 0;
        KeySym* syms = XGetKeyboardMapping(target->display(), static_cast<KeyCode>(keyCode), 1, &perCode);
        const KeySym first = syms && perCode > 0 ? syms[0] : NoSymbol;
        if (syms) XFree(syms);
        return first;
    }

    // Members are destroyed in reverse order, so the connections go before the server, and the
    // sender before the ledger and connection it was given.
    test::XvfbServer server;
    SentKeyLedger ledger;
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<X11KeySender> sender;
    std::unique_ptr<TestClient> target;
    Window window = 0;
};

TEST_F(X11KeySenderFixture, TypesTheKeyWithItsModifiersIntoTheFocusedWindow)
{
    // Command-Shift-A: Shift and Super down, A with both in its state, then up in reverse.
    ASSERT_EQ(sender->send({0, MacModifier::command | MacModifier::shift}), KeySendResult::sent);
    const auto received = drain();
    // An X event carries the state from just before it: Shift's own press has 0, while its release
    // still has ShiftMask.
    const std::vector<Received> expected{
        {true, XK_Shift_L, 0},
        {true, XK_Super_L, ShiftMask},
        {true, XK_a, ShiftMask | Mod4Mask},
        {false, XK_a, ShiftMask | Mod4Mask},
        {false, XK_Super_L, ShiftMask | Mod4Mask},
        {false, XK_Shift_L, ShiftMask},
    };
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(received[i], expected[i]) << i;

    // Every event sent is in the ledger, once.
    const auto a = static_cast<std::uint32_t>(target->keyCode(XK_a));
    // Six events were sent. A's press and release are claimed once each, a second claim of the
    // release fails, and the four Shift and Super entries remain.
    EXPECT_TRUE(ledger.claim(a, true));
    EXPECT_TRUE(ledger.claim(a, false));
    EXPECT_FALSE(ledger.claim(a, false));
    EXPECT_EQ(ledger.size(), 4u);
}

TEST_F(X11KeySenderFixture, FlagsWithoutAKeyAreDroppedAndUnknownKeysSendNothing)
{
    ASSERT_EQ(sender->send({12, MacModifier::capsLock | MacModifier::numericPad | MacModifier::function}),
              KeySendResult::sent);
    EXPECT_EQ(drain(), (std::vector<Received>{{true, XK_q, 0}, {false, XK_q, 0}}));

    EXPECT_EQ(sender->send({0x7FFF, MacModifier::control}), KeySendResult::unknownKey);
    EXPECT_TRUE(drain().empty());
    // Only Q's press and release are recorded; the unknown key added nothing, not even for the
    // Control asked with it.
    EXPECT_EQ(ledger.size(), 2u);
}

TEST_F(X11KeySenderFixture, ModifiersTheUserStillHoldsAreLiftedOrKeptForTheKeystroke)
{
    TestClient user(server.displayName());
    user.key(XK_Alt_L, true);     // still held from the shortcut that opened the ring
    user.key(XK_Control_L, true); // held, and wanted by the keystroke
    // Throws away the user's own two presses, so the next drain() holds only what the sender
    // caused.
    drain();

    ASSERT_EQ(sender->send({12, MacModifier::control}), KeySendResult::sent);
    // Control is already down and wanted, so no press or release of it appears.
    EXPECT_EQ(drain(), (std::vector<Received>{
                           {false, XK_Alt_L, ControlMask | Mod1Mask}, // lifted for the keystroke
                           {true, XK_q, ControlMask},                 // no Alt on the sent key
                           {false, XK_q, ControlMask},
                           {true, XK_Alt_L, ControlMask},             // put back afterwards
                       }));

    // The keymap has one bit per key code, 256 in 32 bytes: code 64 would be byte 8, bit 0.
    char keys[32] = {};
    XQueryKeymap(user.display(), keys);
    for (const KeySym held : {XK_Alt_L, XK_Control_L}) {
        const KeyCode code = user.keyCode(held);
        EXPECT_TRUE(keys[code / 8] & (1 << (code % 8))) << "still down as the user holds it";
    }
    user.key(XK_Control_L, false);
    user.key(XK_Alt_L, false);
}

TEST_F(X11KeySenderFixture, PointerQueryReportsPositionButtonsAndModifiers)
{
    X11PointerQuery pointer(*connection);
    target->warpPointer(321, 123);
    XTestFakeButtonEvent(target->display(), 1, True, CurrentTime);
    target->key(XK_Control_L, true);
    target->key(XK_Super_L, true);

    const auto state = pointer.pointerState();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->x, 321);
    EXPECT_EQ(state->y, 123);
    EXPECT_EQ(state->buttons, PointerButton::left);
    EXPECT_EQ(state->macModifiers, MacModifier::control | MacModifier::command);
    EXPECT_EQ(state->rawModifierState & (ControlMask | Mod4Mask | Button1Mask), ControlMask | Mod4Mask | Button1Mask);

    target->key(XK_Super_L, false);
    target->key(XK_Control_L, false);
    XTestFakeButtonEvent(target->display(), 1, False, CurrentTime);
    target->sync();
    // The second query has to show the releases, so an answer kept from the first one would fail
    // here.
    const auto released = pointer.pointerState();
    ASSERT_TRUE(released);
    EXPECT_EQ(released->buttons, 0u);
    EXPECT_EQ(released->macModifiers, 0u);
}

} // namespace
} // namespace vorn
