// Global hot keys end to end under a private Xvfb: another client types with XTest, and the
// events must reach the handler through the Qt event loop.

#include <gtest/gtest.h>

#include "platform/DuziHotKeys.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotKeyGrabber.h"
#include "platform/x11/X11KeyboardGrab.h"
#include "X11TestSupport.h"
#include "XvfbServer.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <thread>

namespace vorn {
namespace {

using test::TestClient;

constexpr KeyChord controlOptionQ{12, MacModifier::control | MacModifier::option}; // Q
constexpr KeyChord controlOptionW{13, MacModifier::control | MacModifier::option}; // W

class X11HotKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.failure();
        test::ensureCoreApplication();
        connection = X11Connection::open(server.displayName());
        ASSERT_TRUE(connection);
        connection->watchInEventLoop();
        grabber = std::make_unique<X11HotKeyGrabber>(*connection);
        hotKeys = std::make_unique<DuziHotKeys>(*grabber);
        typist = std::make_unique<TestClient>(server.displayName());
    }

    DuziHotKeys::Handler record(int tag)
    {
        return [this, tag](HotKeyPhase phase) {
            events.emplace_back(tag, phase);
            threads.push_back(std::this_thread::get_id());
        };
    }

    void typeControlAlt(KeySym key) { typist->type({XK_Control_L, XK_Alt_L}, key); }

    test::XvfbServer server;
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<X11HotKeyGrabber> grabber;
    std::unique_ptr<DuziHotKeys> hotKeys;
    std::unique_ptr<TestClient> typist;
    std::vector<std::pair<int, HotKeyPhase>> events;
    std::vector<std::thread::id> threads;
};

using Events = std::vector<std::pair<int, HotKeyPhase>>;

// Whether another client may grab the combination (on the root, without lock variants).
bool grabsFine(X11Connection& client, KeyCode key, unsigned int mask)
{
    X11Connection::ErrorTrap trap(client, true);
    XGrabKey(client.display(), key, mask, client.root(), False, GrabModeAsync, GrabModeAsync);
    return !trap.failed();
}

TEST_F(X11HotKeys, ControlOptionQReachesTheHandlerOnTheMainThreadPressedAndReleased)
{
    hotKeys->registerAll({{controlOptionQ, record(1)}});
    ASSERT_TRUE(hotKeys->refused().empty());

    typeControlAlt(XK_q);
    ASSERT_TRUE(test::pumpUntil([&] { return events.size() >= 2; })) << events.size();
    EXPECT_EQ(events, (Events{{1, HotKeyPhase::pressed}, {1, HotKeyPhase::released}}));
    for (const auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());

    // Other modifiers, or none, are not the shortcut.
    typist->type({XK_Control_L}, XK_q);
    typist->type({XK_Control_L, XK_Alt_L, XK_Shift_L}, XK_q);
    test::pumpFor(150);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(X11HotKeys, WorksWithCapsLockAndNumLockOn)
{
    hotKeys->registerAll({{controlOptionQ, record(1)}});
    XkbLockModifiers(typist->display(), XkbUseCoreKbd, LockMask | Mod2Mask, LockMask | Mod2Mask);
    typist->sync();
    typeControlAlt(XK_q);
    ASSERT_TRUE(test::pumpUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (Events{{1, HotKeyPhase::pressed}, {1, HotKeyPhase::released}}));
}

TEST_F(X11HotKeys, AHeldShortcutGivesOnePressAndItsReleaseEvenAfterTheModifiersWentUp)
{
    hotKeys->registerAll({{controlOptionQ, record(1)}});
    typist->key(XK_Control_L, true);
    typist->key(XK_Alt_L, true);
    typist->key(XK_q, true);
    ASSERT_TRUE(test::pumpUntil([&] { return !events.empty(); }));
    // Held past the server's auto-repeat delay (660 ms), so repeated presses arrive.
    test::pumpFor(900);
    typist->key(XK_Alt_L, false);
    typist->key(XK_Control_L, false);
    test::pumpFor(50);
    EXPECT_EQ(events, (Events{{1, HotKeyPhase::pressed}}));
    typist->key(XK_q, false);
    ASSERT_TRUE(test::pumpUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (Events{{1, HotKeyPhase::pressed}, {1, HotKeyPhase::released}}));
}

TEST_F(X11HotKeys, AShortcutWhoseReleaseWentToTheFocusedWindowOpensAgainOnItsNextPress)
{
    // The ring takes the keyboard on the press and gives it back as soon as the modifiers are let
    // go; the key, let go after them, then goes up in the focused window, out of the shortcut's sight.
    hotKeys->registerAll({{controlOptionQ, record(1)}});
    const Window focused = typist->createWindow(0, 0, 200, 200, "editor", "Editor");
    typist->focus(focused);
    typist->sync();
    X11KeyboardGrab ring(*connection);
    typist->key(XK_Control_L, true);
    typist->key(XK_Alt_L, true);
    typist->key(XK_q, true);
    ASSERT_TRUE(test::pumpUntil([&] { return !events.empty(); }));
    ASSERT_TRUE(ring.begin([](const KeyDown&) {}));
    typist->key(XK_Alt_L, false);
    typist->key(XK_Control_L, false);
    test::pumpFor(50);
    ring.end();
    test::pumpFor(50);
    typist->key(XK_q, false);
    test::pumpFor(900); // past the auto-repeat delay
    ASSERT_EQ(events, (Events{{1, HotKeyPhase::pressed}})) << "the release was seen after all";

    typeControlAlt(XK_q);
    ASSERT_TRUE(test::pumpUntil([&] { return events.size() >= 4; })) << events.size();
    EXPECT_EQ(events, (Events{{1, HotKeyPhase::pressed},
                              {1, HotKeyPhase::released},
                              {1, HotKeyPhase::pressed},
                              {1, HotKeyPhase::released}}));
}

TEST_F(X11HotKeys, AShortcutAnotherClientHoldsIsRefusedAndNothingOfItIsKept)
{
    TestClient other(server.displayName());
    const KeyCode q = other.keyCode(XK_q);
    // The other client holds only the Caps Lock variant: we must not keep the other three.
    XGrabKey(other.display(), q, ControlMask | Mod1Mask | LockMask, other.root(), False, GrabModeAsync, GrabModeAsync);
    other.sync();

    hotKeys->registerAll({{controlOptionQ, record(1)}, {controlOptionW, record(2)}});
    ASSERT_EQ(hotKeys->refusals().size(), 1u);
    EXPECT_EQ(hotKeys->refusals()[0], (DuziHotKeys::Refusal{controlOptionQ, HotKeyGrabResult::heldByAnotherProgram}));
    EXPECT_EQ(hotKeys->registered().size(), 1u);

    // The variants taken before the refusal were given back: a third client can have them.
    auto third = X11Connection::open(server.displayName());
    EXPECT_TRUE(grabsFine(*third, q, ControlMask | Mod1Mask));
    third.reset();
    typeControlAlt(XK_q);
    typeControlAlt(XK_w);
    ASSERT_TRUE(test::pumpUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (Events{{2, HotKeyPhase::pressed}, {2, HotKeyPhase::released}}))
        << "the refused shortcut must not fire";
}

TEST_F(X11HotKeys, ReRegisteringAChangedShortcutMovesIt)
{
    hotKeys->registerAll({{controlOptionQ, record(1)}});
    hotKeys->registerAll({{controlOptionW, record(2)}});
    ASSERT_TRUE(hotKeys->refused().empty());

    typeControlAlt(XK_q);
    typeControlAlt(XK_w);
    ASSERT_TRUE(test::pumpUntil([&] { return events.size() >= 2; }));
    test::pumpFor(100);
    EXPECT_EQ(events, (Events{{2, HotKeyPhase::pressed}, {2, HotKeyPhase::released}}));

    // The old combination is free again for any other client.
    auto other = X11Connection::open(server.displayName());
    EXPECT_TRUE(grabsFine(*other, typist->keyCode(XK_q), ControlMask | Mod1Mask));
}

TEST_F(X11HotKeys, BareAndUnknownKeysAreRefusedWithTheirReason)
{
    hotKeys->registerAll({{KeyChord{12, MacModifier::function}, record(1)},
                          {KeyChord{0x7FFF, MacModifier::command}, record(2)}});
    ASSERT_EQ(hotKeys->refusals().size(), 2u);
    EXPECT_EQ(hotKeys->refusals()[0].reason, HotKeyGrabResult::noModifier);
    EXPECT_EQ(hotKeys->refusals()[1].reason, HotKeyGrabResult::unknownKey);
    typist->type({}, XK_q);
    test::pumpFor(100);
    EXPECT_TRUE(events.empty());
}

TEST_F(X11HotKeys, ChordsThatXCannotTellApartAreGrabbedOnce)
{
    const KeyChord withCapsFlag{12, controlOptionQ.modifiers | MacModifier::capsLock};
    hotKeys->registerAll({{controlOptionQ, record(1)}, {withCapsFlag, record(2)}});
    ASSERT_EQ(hotKeys->refusals(),
              (std::vector<DuziHotKeys::Refusal>{{withCapsFlag, HotKeyGrabResult::sameKeysAsAnother}}));
    typeControlAlt(XK_q);
    ASSERT_TRUE(test::pumpUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (Events{{1, HotKeyPhase::pressed}, {1, HotKeyPhase::released}}));
}

} // namespace
} // namespace vorn
