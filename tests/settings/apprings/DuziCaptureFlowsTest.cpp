// The conversations behind a tile's button and shortcut items, driven as event sequences.
#include "settings/apprings/DuziAppShortcutFlow.h"
#include "settings/apprings/DuziDeviceButtonFlow.h"
#include "settings/apprings/DuziMouseButtonDialog.h"

#include "AppRingTestSupport.h"
#include "FakeAppRingsHost.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::FakeAppRingsHost;
using testing::shownMessage;
using testing::shownTitle;

struct ButtonFixture : ::testing::Test {
    FakeAppRingsHost host;
    DuziAppProfile ring = testing::simpleAppRing("Writer");
    void SetUp() override
    {
        DuziAppProfileSet set;
        set.profiles = {ring};
        set.assignments = {testing::linkTo(ring, "writer", "Writer")};
        host.set.set(set);
    }
    std::shared_ptr<DuziCaptureFlow> startMouse()
    {
        return presentMouseButtonDialog({host.promptCenter, host.buttonRecorder(), host.buttonAssigner(), host.clock,
                                         [this](bool mark) { host.markSilent = mark; }},
                                        "writer", "Writer");
    }
};

TEST_F(ButtonFixture, MouseButtonRefusalsShowAtTheNextListening)
{
    host.markSilent = true;
    auto flow = startMouse();
    EXPECT_EQ(host.markSilent, false);
    EXPECT_EQ(shownTitle(host), "Press a mouse button");
    EXPECT_EQ(shownMessage(host), "Press the button that should open Writer’s ring, on any mouse. The left button cannot be used.");

    host.answerButton(DuziRatchetOutcome::notBindable(0));
    EXPECT_EQ(shownTitle(host), "Not the left button");

    host.holder = "the ring “Main”";
    host.answerButton(DuziRatchetOutcome::standard(3));
    EXPECT_EQ(shownTitle(host), "Button 4 is already used");
    EXPECT_EQ(shownMessage(host), "It is the ring “Main”. Press another button for Writer’s ring, or cancel.");

    // The right button asks; choosing another brings the first texts back.
    host.holder.reset();
    host.answerButton(DuziRatchetOutcome::standard(1));
    EXPECT_EQ(shownTitle(host), "Use the right button?");
    host.promptCenter.cancel();
    host.clock.advance(0);
    EXPECT_EQ(shownTitle(host), "Press a mouse button");
    EXPECT_TRUE(flow->isRunning());

    // A free button is taken: the dialog closes without a word.
    host.answerButton(DuziRatchetOutcome::standard(4));
    host.clock.advance(0);
    EXPECT_EQ(shownTitle(host), "(none)");
    EXPECT_FALSE(flow->isRunning());
    ASSERT_EQ(host.set.value().assignments[0].mouseButton, 4);
}

TEST_F(ButtonFixture, MouseButtonRightButtonConfirmed)
{
    auto flow = startMouse();
    host.answerButton(DuziRatchetOutcome::standard(1));
    host.promptCenter.confirm("");
    host.clock.advance(0);
    EXPECT_EQ(host.set.value().assignments[0].mouseButton, 1);
    EXPECT_EQ(shownTitle(host), "(none)");
}

TEST_F(ButtonFixture, MouseButtonEndings)
{
    struct Case {
        std::string what;
        std::function<void(ButtonFixture&)> act;
        std::string shown;
    } cases[] = {
        {"cancel", [](ButtonFixture& f) { f.host.promptCenter.confirm(""); }, "(none)"},
        {"time-out", [](ButtonFixture& f) { f.host.answerButton(DuziRatchetOutcome::notExposed("Nothing was pressed.")); },
         "No button was assigned"},
        {"blocked", [](ButtonFixture& f) { f.host.answerButton(DuziRatchetOutcome::blocked("Allow it.")); },
         "No button was assigned"},
        {"unavailable",
         [](ButtonFixture& f) {
             f.host.buttonResult = DuziAssignApplyResult::Kind::unavailable;
             f.host.answerButton(DuziRatchetOutcome::standard(5));
         },
         "No button was assigned"},
        // Another dialog taking the place of the question ends the capture: a later press changes nothing.
        {"replaced", [](ButtonFixture& f) { f.host.promptCenter.inform("Something else", ""); }, "Something else"},
        {"handle ended", [](ButtonFixture&) {}, "(none)"},
    };
    for (const Case& c : cases) {
        FakeAppRingsHost& host = this->host;
        auto flow = startMouse();
        c.act(*this);
        if (c.what == "handle ended") flow->end();
        host.clock.advance(0);
        EXPECT_FALSE(host.buttonAssigner().isActive()) << c.what;
        EXPECT_FALSE(flow->isRunning()) << c.what;
        EXPECT_EQ(shownTitle(host), c.shown) << c.what;
        EXPECT_FALSE(host.set.value().assignments[0].mouseButton) << c.what;
        host.promptCenter.cancel();
        if (host.promptCenter.dialog().value()) host.promptCenter.confirm("");
        host.buttonResult = DuziAssignApplyResult::Kind::set;
    }
}

TEST_F(ButtonFixture, MouseButtonStopsARecordingFirst)
{
    ASSERT_TRUE(host.buttonRecorder().recordDevice([](const DuziButtonRecordingOutcome&) {}));
    auto flow = startMouse();
    EXPECT_EQ(host.deviceCancels, 1);
    EXPECT_FALSE(host.buttonRecorder().active());
}

TEST_F(ButtonFixture, ShortcutEveryWayOut)
{
    struct Case {
        std::string what;
        std::string name;
        std::function<void(FakeAppRingsHost&)> act;
        std::string shown;
        bool added;
    } cases[] = {
        {"escape", "Bold", [](FakeAppRingsHost& h) { h.keys.press(53); }, "(none)", false},
        {"cancel button", "Bold", [](FakeAppRingsHost& h) { h.promptCenter.confirm(""); }, "(none)", false},
        {"replaced dialog", "Bold", [](FakeAppRingsHost& h) { h.promptCenter.inform("Other", ""); }, "Other", false},
        // A key without a modifier is answered, not silently waited past.
        {"a letter alone", "Bold",
         [](FakeAppRingsHost& h) {
             h.keys.press(11);
             EXPECT_EQ(shownMessage(h), "A shortcut needs at least one modifier key (Ctrl, Alt, Shift or Super).");
         },
         "That shortcut cannot be used", false},
        {"F5 alone", "Bold", [](FakeAppRingsHost& h) { h.keys.press(96, 0x800000); }, "That shortcut cannot be used", false},
        {"a letter with Caps Lock", "Bold", [](FakeAppRingsHost& h) { h.keys.press(11, 0x10000); },
         "That shortcut cannot be used", false},
        {"Alt+Tab, which the desktop keeps", "Bold", [](FakeAppRingsHost& h) { h.keys.press(48, 0x80000); },
         "That shortcut cannot be used", false},
        // Ctrl+B with a device-dependent bit the mask drops.
        {"added", "Bold", [](FakeAppRingsHost& h) { h.keys.press(11, 0x40000 | 0x1); }, "(none)", true},
    };
    for (const Case& c : cases) {
        SetUp();
        askForShortcut(host, "writer", "Writer");
        EXPECT_EQ(shownTitle(host), "A shortcut for Writer");
        host.promptCenter.confirm(c.name);
        EXPECT_EQ(shownTitle(host), "Press the shortcut") << c.what;
        EXPECT_EQ(shownMessage(host), "Press the keys Writer should receive for “Bold”. Escape cancels.");
        EXPECT_EQ(host.keys.installed(), 1u);
        c.act(host);
        // Nothing listens any more: the next key typed anywhere is the window's.
        EXPECT_EQ(host.keys.installed(), 0u) << c.what;
        EXPECT_EQ(shownTitle(host), c.shown) << c.what;
        const DuziAction& first = host.set.value().profiles[0].configuration.groups[0].layers[0].slots[0];
        EXPECT_EQ(first.kind == DuziActionKind::keystroke, c.added) << c.what;
        if (c.added) EXPECT_EQ(first.title, "Bold");
        host.promptCenter.dialog().set(nullptr);
    }
}

TEST_F(ButtonFixture, ShortcutNameIsTrimmedAndCut)
{
    askForShortcut(host, "writer", "Writer");
    host.promptCenter.confirm("   \n ");
    EXPECT_EQ(shownTitle(host), "(none)");
    EXPECT_EQ(host.keys.installed(), 0u);

    askForShortcut(host, "writer", "Writer");
    host.promptCenter.confirm(std::string(50, 'n'));
    host.keys.press(11, 0x40000);
    EXPECT_EQ(host.set.value().profiles[0].configuration.groups[0].layers[0].slots[0].title, std::string(40, 'n'));
}

TEST_F(ButtonFixture, ShortcutRefusals)
{
    DuziAppProfileSet shared = host.set.value();
    shared.assignments.push_back(testing::linkTo(ring, "b", "B"));
    shared.assignments.push_back(testing::linkTo(ring, "c", "C"));
    host.set.set(shared);
    askForShortcut(host, "writer", "Writer");
    host.promptCenter.confirm("Bold");
    host.keys.press(11, 0x40000);
    EXPECT_EQ(shownTitle(host), "This ring is shared");
    EXPECT_TRUE(shownMessage(host).starts_with("3 apps use this ring"));
    EXPECT_NE(shownMessage(host).find("for Writer first."), std::string::npos);

    host.promptCenter.confirm("");
    askForShortcut(host, "nobody", "Nobody");
    host.promptCenter.confirm("Bold");
    host.keys.press(11, 0x40000);
    EXPECT_EQ(shownTitle(host), "Nobody has no ring yet");
}

TEST_F(ButtonFixture, DeviceButton)
{
    auto flow = askForDeviceButton(host, "writer", "Writer");
    EXPECT_EQ(shownTitle(host), "Press a device button");
    ASSERT_TRUE(host.deviceHandler);
    host.deviceHandler(DuziHIDSignature{0xFF43, 0xC3, "MX"});
    EXPECT_EQ(shownTitle(host), "(none)");
    EXPECT_EQ(host.set.value().assignments[0].hidButton, (DuziHIDSignature{0xFF43, 0xC3, "MX"}));

    askForDeviceButton(host, "writer", "Writer");
    host.deviceHandler(DuziHIDSignature{9, 4, "Mouse"});
    EXPECT_EQ(shownTitle(host), "That is an ordinary mouse button");

    host.buttonResult = DuziAssignApplyResult::Kind::refused;
    askForDeviceButton(host, "writer", "Writer");
    host.deviceHandler(DuziHIDSignature{0xFF43, 0xC4, "MX"});
    EXPECT_TRUE(shownTitle(host).ends_with(" · MX is already used"));
    EXPECT_EQ(shownMessage(host), "It is the ring “Main”. Choose another button for Writer’s ring, or free that one first.");

    host.buttonResult = DuziAssignApplyResult::Kind::unavailable;
    askForDeviceButton(host, "writer", "Writer");
    host.deviceHandler(DuziHIDSignature{0xFF43, 0xC4, "MX"});
    EXPECT_EQ(shownTitle(host), "That button could not be set");

    host.deviceAllowed = false;
    askForDeviceButton(host, "writer", "Writer");
    EXPECT_EQ(shownTitle(host), "Device buttons need device access");
    EXPECT_FALSE(host.buttonRecorder().active());
}

TEST_F(ButtonFixture, DeviceButtonStopsWithItsDialog)
{
    for (bool replace : {false, true}) {
        const int before = host.deviceCancels;
        auto flow = askForDeviceButton(host, "writer", "Writer");
        auto handler = host.deviceHandler;
        if (replace)
            host.promptCenter.inform("Other", "");
        else
            host.promptCenter.confirm("");
        EXPECT_EQ(host.deviceCancels, before + 1);
        EXPECT_FALSE(host.buttonRecorder().active());
        handler(DuziHIDSignature{0xFF43, 0xC3, "MX"}); // a late press of the ended recording
        EXPECT_FALSE(host.set.value().assignments[0].hidButton);
        host.promptCenter.dialog().set(nullptr);
    }
}

} // namespace
} // namespace vorn
