// Shortcuts end to end on a private X server: another client types Ctrl+Alt+Q, the hot key reaches
// the ring opener through the Qt event loop and the log gets the "DUZI-OPEN requested" line; a
// combination another client holds is listed as refused, logged, and taken once that client lets it
// go; changing a ring's shortcut moves the grab.

#include <gtest/gtest.h>

#include "TriggerDoubles.h"
#include "TriggerFixtures.h"
#include "X11TestSupport.h"
#include "XvfbServer.h"
#include "app/DuziRingOpener.h"
#include "app/DuziTriggerClaims.h"
#include "base/FakeScheduler.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11HotKeyGrabber.h"

#include <X11/keysym.h>

namespace vorn {
namespace {

using namespace test::triggers;

// Answers every question as if there were no app rings, so an opening can involve nothing but the
// ring whose shortcut was typed.
class NoAppRings final : public DuziOpenAppRings {
public:
    std::optional<DuziOpenApp> appForOpen() override { return std::nullopt; }
    std::optional<DuziOpenApp> runningApp(const std::string&) override { return std::nullopt; }
    std::optional<std::string> appBeingEdited() const override { return std::nullopt; }
    bool isEditingAppRing() const override { return false; }
    bool appRingsOn() const override { return false; }
    bool isSwitchedOff(const std::string&) const override { return false; }
    bool hasProfile(const std::string&) const override { return false; }
    bool wantsMakeOnOpen(const std::string&, const DuziConfiguration&) const override { return false; }
    void makeOnOpen(const DuziOpenApp&, const DuziConfiguration&) override {}
    void noteRecent(const std::string&) override {}
    std::optional<std::pair<DuziGroup, DuziConfiguration>>
    statusForOpen(const DuziGroup&, const DuziConfiguration&, const std::optional<std::string>&) const override
    {
        return std::nullopt;
    }
    // The reason has to agree with appRingsOn() and with the empty statusForOpen() above.
    std::string openOutcome(const DuziGroup&, const DuziConfiguration&, const std::optional<std::string>&) const override
    {
        return "app-rings-off";
    }
};

// Runs the real chain: a typing client, the X server, the connection, the grabber, DuziHotKeys,
// the claims and the ring opener. Only the ends are doubles, with the panel recording what reaches
// it.
class TriggerClaimsOnX11 : public ::testing::Test {
protected:
    // The setup is here and not in a constructor because ASSERT_TRUE needs a function returning
    // void. If it fails, the test body is not run, so the pointers below are not used while null.
    void SetUp() override
    {
        ASSERT_TRUE(server.running()) << server.failure();
        // Comes before watchInEventLoop(), because the connection's events are delivered through
        // the Qt event loop.
        test::ensureCoreApplication();
        connection = X11Connection::open(server.displayName());
        ASSERT_TRUE(connection);
        connection->watchInEventLoop();
        grabber = std::make_unique<X11HotKeyGrabber>(*connection);
        hotKeys = std::make_unique<DuziHotKeys>(*grabber);
        opener = std::make_unique<DuziRingOpener>(DuziRingOpenerServices{
            kept.log, scheduler, appRings, permissions, [this]() -> DuziPanel& { return panel; },
            [this]() -> const DuziConfiguration& { return configuration; },
            [this]() -> const DuziConfiguration& { return configuration; }, {}});
        // The last two callbacks are left empty. The other fixture passes the capture flag and the
        // app rings there, so the claims have to work without either.
        claims = std::make_unique<DuziTriggerClaims>(
            DuziTriggerClaimsServices{*hotKeys, bindings, *opener, kept.file, [this]() -> DuziPanel& { return panel; }, {}, {}});
        // Typing goes through a connection of its own. A key grab sends the event to the client
        // that holds it, whoever causes the key press.
        typist = std::make_unique<test::TestClient>(server.displayName());
    }

    void typeControlAlt(KeySym key) { typist->type({XK_Control_L, XK_Alt_L}, key); }
    // Counts all calls since the test began, not new ones: the second opening in a test needs
    // opensWithin(2). It runs the event loop until the count is reached or the time is up.
    bool opensWithin(std::size_t calls, int ms = 3000)
    {
        return test::pumpUntil([&] { return panel.calls.size() >= calls; }, ms);
    }

    // Declared first and so destroyed last, after every client connected to it has closed. The
    // pointers below follow the same rule, each one declared after the object it was built on.
    test::XvfbServer server;
    KeptLog kept;
    FakeScheduler scheduler;
    NoAppRings appRings;
    FixedPermissions permissions;
    RecordingPanel panel;
    RecordingBindings bindings;
    DuziConfiguration configuration;
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<X11HotKeyGrabber> grabber;
    std::unique_ptr<DuziHotKeys> hotKeys;
    std::unique_ptr<DuziRingOpener> opener;
    std::unique_ptr<DuziTriggerClaims> claims;
    std::unique_ptr<test::TestClient> typist;
};

// Gives the shortcut to the second ring, so opening the first ring by default would be noticed.
TEST_F(TriggerClaimsOnX11, ControlAltQOpensItsRingAndLogsTheRequest)
{
    DuziGroup first = ring(1), second = ring(2);
    second.keystroke = ctrlOptQ; // ⌃⌥Q on the second ring
    configuration.groups = {first, second};
    claims->rebuild(configuration, configuration);
    ASSERT_TRUE(claims->refusedShortcutClaims.value().empty());

    typeControlAlt(XK_q);
    // Must be an ASSERT, since the lines below read calls[0].
    ASSERT_TRUE(opensWithin(1));
    // A shortcut arrives as a toggle and not as a plain present.
    EXPECT_EQ(panel.calls[0].what, "toggle");
    EXPECT_EQ(panel.calls[0].ring, fixedID(2));
    EXPECT_EQ(panel.calls[0].trigger, DuziTriggerKind::keyboard(ctrlOpt));
    ASSERT_FALSE(kept.system.lines.empty());
    // rfind() with position 0 can match at the start alone, so a result of 0 means that the line
    // begins with this text. The rest of the line is left open.
    EXPECT_EQ(kept.system.lines.back().rfind("DUZI-OPEN requested scope=automatic trigger=keyboard(0xC0000) duziNumber=2 ", 0), 0u)
        << kept.system.lines.back();
    EXPECT_NE(kept.fileText().find("[info] DUZI-OPEN requested scope=automatic"), std::string::npos);
}

// X lets one client at a time grab a key with given modifiers and answers a second one with an
// error. The test has another client hold Ctrl+Alt+W, then lets it go and retries.
TEST_F(TriggerClaimsOnX11, AShortcutAnotherClientHoldsIsRefused)
{
    test::TestClient other(server.displayName());
    XGrabKey(other.display(), other.keyCode(XK_w), ControlMask | Mod1Mask, other.root(), False, GrabModeAsync,
             GrabModeAsync);
    // Xlib buffers requests. Without this sync the rebuild, which uses another connection, could
    // reach the server first and get the keys.
    other.sync();

    DuziGroup a = ring(1), b = ring(2);
    a.keystroke = ctrlOptQ;
    b.globalKeystroke = ctrlOptW;
    configuration.groups = {a, b};
    claims->rebuild(configuration, configuration);
    EXPECT_EQ(claims->refusedShortcutClaims.value(),
              (std::vector<DuziShortcutClaim>{{fixedID(2), DuziShortcutRole::global, ctrlOptW}}));
    EXPECT_EQ(claims->registeredShortcuts(),
              (std::vector<DuziShortcutClaim>{{fixedID(1), DuziShortcutRole::automatic, ctrlOptQ}}));
    // Ring 1's shortcut must work although ring 2's was refused in the same rebuild.
    typeControlAlt(XK_q);
    EXPECT_TRUE(opensWithin(1));
    const std::string refusedLine = "[error] shortcut: " + ctrlOptW.displayString() + " of the ring \"" + b.name
                                  + "\" was refused: another program holds these keys";
    EXPECT_NE(kept.fileText().find(refusedLine), std::string::npos) << kept.fileText();

    // While the other client holds it, a retry changes nothing; once it lets go, the next retry takes it.
    claims->retryRefusedShortcuts();
    EXPECT_EQ(claims->refusedShortcutClaims.value().size(), 1u);
    // Names the same key, modifiers and window as the grab above, because an ungrab releases just
    // the combination it names.
    XUngrabKey(other.display(), other.keyCode(XK_w), ControlMask | Mod1Mask, other.root());
    // The release has to reach the server before the retry does.
    other.sync();
    claims->retryRefusedShortcuts();
    EXPECT_TRUE(claims->refusedShortcutClaims.value().empty());
    EXPECT_NE(kept.fileText().find("[info] shortcut: " + ctrlOptW.displayString() + " of the ring \"" + b.name + "\" works now"),
              std::string::npos)
        << kept.fileText();
    typeControlAlt(XK_w);
    // The first opening was Ctrl+Alt+Q, so Ctrl+Alt+W gives the second call, at index 1.
    ASSERT_TRUE(opensWithin(2));
    EXPECT_EQ(panel.calls[1].ring, fixedID(2));
}

// After a rebuild the old keys must be given back as well as the new ones taken.
TEST_F(TriggerClaimsOnX11, ChangingARingsShortcutMovesTheGrab)
{
    DuziGroup a = ring(1);
    a.keystroke = ctrlOptQ;
    configuration.groups = {a};
    claims->rebuild(configuration, configuration);
    typeControlAlt(XK_q);
    ASSERT_TRUE(opensWithin(1));

    // Editing the configuration does not move the grab. That happens in the rebuild that follows.
    configuration.groups[0].keystroke = ctrlOptE;
    claims->rebuild(configuration, configuration);
    typeControlAlt(XK_q);
    // There is no event to wait for when nothing should happen, so the loop runs for a fixed time
    // in which a wrong opening could still arrive.
    test::pumpFor(200);
    EXPECT_EQ(panel.calls.size(), 1u); // the old shortcut no longer opens anything
    // ... and is free again for other programs.
    auto other = X11Connection::open(server.displayName());
    ASSERT_TRUE(other);
    {
        // A refused grab shows up as an X error and not as a return value, and Xlib's default
        // handler would end the process. The trap turns it into a result that can be checked.
        X11Connection::ErrorTrap trap(*other, true);
        // Key codes belong to the server's keyboard map, so the typist's lookup is valid for this
        // connection too.
        XGrabKey(other->display(), typist->keyCode(XK_q), ControlMask | Mod1Mask, other->root(), False, GrabModeAsync,
                 GrabModeAsync);
        EXPECT_FALSE(trap.failed());
        XUngrabKey(other->display(), typist->keyCode(XK_q), ControlMask | Mod1Mask, other->root());
    }
    typeControlAlt(XK_e);
    // The count was still 1 after the old shortcut was typed, so this second call can come from
    // Ctrl+Alt+E alone.
    ASSERT_TRUE(opensWithin(2));
    EXPECT_EQ(panel.calls[1].ring, fixedID(1));
}

} // namespace
} // namespace vorn
