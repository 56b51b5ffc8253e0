// The rebuild of the trigger claims: handlers for shortcuts and buttons, what they open, the guard
// while a button is captured, releases, refused shortcuts and the published conflicts.

#include <gtest/gtest.h>

#include "TriggerDoubles.h"
#include "TriggerFixtures.h"
#include "app/DuziShortcutRouting.h"
#include "app/DuziTriggerClaims.h"
#include "platform/fake/FakeHotKeyGrabber.h"

namespace vorn {
namespace {

using namespace test::triggers;

// Takes the place of the real ring opener and keeps each request in order. Nothing clears the
// list, so the counts in a test run on over all its presses.
class RecordingOpener final : public DuziRingOpening {
public:
    std::vector<DuziOpenRequest> requests;
    void openDuzi(const DuziOpenRequest& request) override { requests.push_back(request); }
};

// Puts the real DuziTriggerClaims and DuziHotKeys on recording or fake neighbours. A test fills in
// the configuration, calls rebuild() and then presses keys on the grabber or calls the handlers
// that bindings received.
class TriggerClaims : public ::testing::Test {
protected:
    // The callbacks capture the fixture and read panel, capturing and appRings at the time of the
    // call, so a test can change these after the claims were made.
    TriggerClaims()
    {
        claims = std::make_unique<DuziTriggerClaims>(DuziTriggerClaimsServices{
            hotKeys, bindings, opener, kept.file, [this]() -> DuziPanel& { return panel; },
            [this] { return capturing; }, [this] { return appRings; }});
    }

    // Passes the same configuration for both parameters. A test that has to set the inputs one by
    // one calls the other overload.
    void rebuild() { claims->rebuild(configuration, configuration); }

    KeptLog kept;
    // Declared before hotKeys, which is constructed from it. Members are built in this order and
    // destroyed in reverse, so claims goes first, before everything its callbacks reach.
    FakeHotKeyGrabber grabber;
    DuziHotKeys hotKeys{grabber};
    RecordingBindings bindings;
    RecordingOpener opener;
    RecordingPanel panel;
    bool capturing = false;
    DuziTriggerAppRings appRings;
    DuziConfiguration configuration;
    std::unique_ptr<DuziTriggerClaims> claims;
};

// Follows one shortcut of each role from the key press to the open request, then takes the
// app-ring shortcut away again.
TEST_F(TriggerClaims, EachShortcutRoleOpensItsRingWithItsScopeAndDeviceIndependentModifiers)
{
    DuziGroup a = ring(1), b = ring(2);
    // The low bits must not show up in the request: all three requests below are expected with a
    // trigger of plain ctrlOpt.
    a.keystroke = DuziKeystroke{12, ctrlOpt | 0x0101}; // device-dependent low bits as stored
    a.globalKeystroke = ctrlOptW;
    b.appKeystroke = ctrlOptE;
    configuration.groups = {a, b};
    // Without this switch ring 2's app-ring shortcut would be no claim, and the third press would
    // find nothing.
    appRings.enabled = true;
    rebuild();

    EXPECT_TRUE(grabber.press(toKeyChord(*a.keystroke)));
    // The release reaches a handler, hence true, yet the list below has three requests for three
    // presses.
    EXPECT_TRUE(grabber.releaseKey(toKeyChord(*a.keystroke))); // releases open nothing
    EXPECT_TRUE(grabber.press(toKeyChord(ctrlOptW)));
    EXPECT_TRUE(grabber.press(toKeyChord(ctrlOptE)));
    const auto keyboard = DuziTriggerKind::keyboard(ctrlOpt);
    EXPECT_EQ(opener.requests, (std::vector<DuziOpenRequest>{
                                   {fixedID(1), keyboard, std::nullopt, DuziOpenScope::automatic, std::nullopt},
                                   {fixedID(1), keyboard, std::nullopt, DuziOpenScope::global, std::nullopt},
                                   {fixedID(2), keyboard, std::nullopt, DuziOpenScope::appOnly, std::nullopt}}));
    EXPECT_EQ(claims->registeredShortcuts().size(), 3u);

    // App rings off: the app-ring shortcut is no longer claimed, so its keys go back.
    appRings.enabled = false;
    // The press of Ctrl+Alt+E now returns false, and of the three registered shortcuts two remain.
    rebuild();
    EXPECT_FALSE(grabber.press(toKeyChord(ctrlOptE)));
    EXPECT_EQ(claims->registeredShortcuts().size(), 2u);
}

TEST_F(TriggerClaims, ARefusedShortcutIsPublishedAndTheOthersStillWork)
{
    DuziGroup a = ring(1), b = ring(2);
    a.keystroke = ctrlOptQ;
    b.keystroke = ctrlOptW;
    configuration.groups = {a, b};
    // Has to come before the rebuild, since that is when the shortcuts are grabbed.
    grabber.holdElsewhere(toKeyChord(ctrlOptQ));
    rebuild();
    // The refused claim is listed with its ring and role, and it is missing from the registered
    // ones. One refusal must not stop the grabs that follow.
    EXPECT_EQ(claims->refusedShortcutClaims.value(),
              (std::vector<DuziShortcutClaim>{{fixedID(1), DuziShortcutRole::automatic, ctrlOptQ}}));
    EXPECT_EQ(claims->registeredShortcuts(),
              (std::vector<DuziShortcutClaim>{{fixedID(2), DuziShortcutRole::automatic, ctrlOptW}}));
    EXPECT_TRUE(grabber.press(toKeyChord(ctrlOptW)));
    EXPECT_EQ(opener.requests.size(), 1u);
}

// Observers should not be told again when a rebuild ends in the same conflicts.
TEST_F(TriggerClaims, ConflictsArePublishedOnlyWhenTheyChange)
{
    DuziGroup a = ring(1), b = ring(2);
    a.keystroke = b.keystroke = ctrlOptQ;
    a.mouseButton = b.mouseButton = 3;
    configuration.groups = {a, b};
    int shortcutNotices = 0, mouseNotices = 0;
    // Subscribing comes before the first rebuild, so the step from no conflict to one is counted.
    // The second rebuild finds equal conflicts and must leave both counters at 1.
    auto s1 = claims->shortcutConflicts.subscribe([&](const auto&) { ++shortcutNotices; });
    auto s2 = claims->mouseConflicts.subscribe([&](const auto&) { ++mouseNotices; });
    rebuild();
    rebuild();
    EXPECT_EQ(shortcutNotices, 1);
    EXPECT_EQ(mouseNotices, 1);
    ASSERT_EQ(claims->shortcutConflicts.value().size(), 1u);
    // For the same list of rings the two kinds of conflict go opposite ways: the first ring wins a
    // shortcut, while the last ring wins a mouse button.
    EXPECT_EQ(claims->shortcutConflicts.value()[0].winner.groupID, fixedID(1));
    ASSERT_EQ(claims->mouseConflicts.value().size(), 1u);
    EXPECT_EQ(claims->mouseConflicts.value()[0].winner.owner, DuziMouseOwner::duzi(fixedID(2)));
}

// Covers each owner a button can have here, a ring in one of its three roles or an app, and the
// two cases in which a bound button opens nothing.
TEST_F(TriggerClaims, ButtonPressesOpenByOwnerAndAreSwallowedWhileAButtonIsCaptured)
{
    DuziGroup a = ring(1), b = ring(2);
    a.mouseButton = 3;
    a.globalHidButton = hid(12, 0xE9);
    b.appMouseButton = 4;
    configuration.groups = {a, b};
    // Switches app rings on and gives one app mouse button 5 and no device button.
    appRings = {true, {{"org.mail", 5, std::nullopt}}};
    rebuild();

    // Buttons 3 and 4 come from the rings and 5 from the app. The device button has a table of its
    // own.
    ASSERT_EQ(bindings.mouse.size(), 3u);
    ASSERT_EQ(bindings.devices.size(), 1u);
    bindings.mouse.at(3)();
    bindings.devices.at(hid(12, 0xE9))();
    bindings.mouse.at(4)();
    bindings.mouse.at(5)();
    // The app's button has no ring of its own to name: its request carries the first ring's ID,
    // the appOnly scope and the app's identifier.
    EXPECT_EQ(opener.requests,
              (std::vector<DuziOpenRequest>{
                  {fixedID(1), DuziTriggerKind::mouse(3), std::nullopt, DuziOpenScope::automatic, std::nullopt},
                  {fixedID(1), DuziTriggerKind::hid(hid(12, 0xE9)), std::nullopt, DuziOpenScope::global, std::nullopt},
                  {fixedID(2), DuziTriggerKind::mouse(4), std::nullopt, DuziOpenScope::appOnly, std::nullopt},
                  {fixedID(1), DuziTriggerKind::mouse(5), std::nullopt, DuziOpenScope::appOnly, "org.mail"}}));

    // A bound button pressed while a button is being recorded opens nothing; a shortcut still would.
    capturing = true;
    // The handler stays bound during a capture and decides when it is called, so no rebuild is
    // needed after the flag changes.
    bindings.mouse.at(3)();
    EXPECT_EQ(opener.requests.size(), 4u);
    EXPECT_NE(kept.fileText().find("[info] assign: a bound button was pressed while a button is being recorded; its ring "
                                   "was not opened"),
              std::string::npos);
    EXPECT_TRUE(kept.system.lines.empty()); // the log file only

    // Without any ring an app's button is still bound, but opens nothing.
    capturing = false;
    configuration.groups.clear();
    rebuild();
    // A rebuild replaces the whole table, so buttons 3 and 4 disappear together with their rings.
    ASSERT_EQ(bindings.mouse.size(), 1u);
    bindings.mouse.at(5)();
    EXPECT_EQ(opener.requests.size(), 4u);
}

// A release is passed on only if it belongs to the trigger that the panel says is held. The last
// part checks a handler that is called after its claims are gone.
TEST_F(TriggerClaims, HandlersOutlivingTheClaimsDoNothingAndReleasesGoToThePanel)
{
    DuziGroup a = ring(1);
    a.mouseButton = 3;
    a.hidButton = hid(12, 0xE9, "Pad");
    configuration.groups = {a};
    rebuild();

    // The release of button 4 must leave the count at 0, and that of button 3 raises it to 1.
    panel.held = DuziTriggerKind::mouse(3);
    bindings.mouseRelease(4);
    EXPECT_EQ(panel.releases, 0);
    bindings.mouseRelease(3);
    EXPECT_EQ(panel.releases, 1);
    panel.held = DuziTriggerKind::hid(hid(12, 0xE9, "Pad"));
    // Same page and usage but another third value, so this is a different signature and its
    // release is not the held trigger's.
    bindings.deviceRelease(hid(12, 0xE9, "Knob"));
    EXPECT_EQ(panel.releases, 1);
    bindings.deviceRelease(hid(12, 0xE9, "Pad"));
    EXPECT_EQ(panel.releases, 2);
    bindings.deviceLost(hid(12, 0xE9, "Pad"));
    EXPECT_EQ(panel.lost.size(), 1u);
    const auto text = kept.fileText();
    // The log counts buttons from one, so button 3 appears as 4. Device usages are written in
    // decimal: 0xE9 is 233.
    EXPECT_NE(text.find("duzi-button: standard button 4 released, ring trigger handed to the panel"), std::string::npos);
    EXPECT_NE(text.find("duzi-button: hid page=12 usage=233 released, ring trigger handed to the panel"), std::string::npos);

    // Takes a copy of the handler, as an input device might still hold one, and calls it after the
    // claims are destroyed. The handler must notice this and not touch the destroyed object.
    auto press = bindings.mouse.at(3);
    claims.reset();
    press();
    EXPECT_TRUE(opener.requests.empty());
}

// Both rings name the same keys, which would give a conflict and a grab in an ordinary rebuild.
// Here neither may happen.
TEST_F(TriggerClaims, NothingChangesWhileAnAppRingIsEdited)
{
    DuziGroup a = ring(1), b = ring(2);
    a.keystroke = b.keystroke = ctrlOptQ;
    configuration.groups = {a, b};
    claims->rebuild(DuziTriggerInputs{configuration.groups, fixedID(1), false, {}, true});
    EXPECT_TRUE(claims->shortcutConflicts.value().empty());
    // Counts calls, because an empty table alone would not tell a skipped rebuild from one that
    // cleared the buttons.
    EXPECT_EQ(bindings.mouseCalls, 0);
    EXPECT_TRUE(grabber.grabbed().empty());
}

} // namespace
} // namespace vorn
