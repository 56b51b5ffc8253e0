// What the button rows show: captions, pills and buttons of the role, app and ratchet rows, the
// permission notes, and the mouse-feel section with its poll and the middle click.

#include "OpeningTestHost.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

using EventKind = DuziAssignEvent::Kind;

// The fixture stores one ring in the fake host and keeps a copy of it in work. Rows are made from
// the copy, while the tests change the stored ring through live(). A caption that follows such a
// change therefore shows that the row looks the ring up in the host on each call and does not rely
// on the group it was given.
class ButtonRowRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        work = ring("Work");
        stage.host.live.groups = {work};
    }
    // The reference points into the host's vector, so fetch it again after groups is replaced or
    // resized. It needs at least one stored ring, which SetUp provides.
    DuziGroup& live() { return stage.host.live.groups[0]; }

    ButtonRowStage stage;
    DuziGroup work;
};

TEST_F(ButtonRowRules, RoleRowsShowTheMouseButtonFirstAndTheDeviceNote)
{
    auto row = stage.make(work);
    EXPECT_EQ(row->buttonTitle(DuziMouseRole::automatic), "None");
    EXPECT_EQ(row->recordTitle(DuziMouseRole::automatic), "Set…");
    EXPECT_EQ(row->ratchetSearchTitle(), "Find…");
    EXPECT_FALSE(row->showsRatchetPill());

    // The automatic role gets both a button number and a device signature, and its title follows
    // the number: 3 reads "Back button". The global role is given only a signature here, so its
    // title is built from the signature's button 12 and the device name.
    live().mouseButton = 3;
    live().hidButton = DuziHIDSignature{9, 12, "Test Mouse"};
    live().globalHidButton = DuziHIDSignature{9, 12, "Test Mouse"};
    EXPECT_EQ(row->buttonTitle(DuziMouseRole::automatic), "Back button");
    EXPECT_EQ(row->roleCaption(DuziMouseRole::automatic), "Read from the device directly. Other mouse software may also act on this button.");
    EXPECT_EQ(row->buttonTitle(DuziMouseRole::global), "Button 12 · Test Mouse");
    EXPECT_EQ(row->recordTitle(DuziMouseRole::global), "Change…");
    EXPECT_EQ(row->ratchetSearchTitle(), "Find again…");
    EXPECT_TRUE(row->showsRatchetPill());

    // The row already exists when the switch goes off, so the caption has to be worked out on each
    // call and not when the row is made.
    stage.host.appRings.isEnabled = false;
    EXPECT_EQ(row->roleCaption(DuziMouseRole::frontApp),
              "Opens the front app’s ring. App rings are off, so Vorn is not using this button; turn them on in Apps.");
}

TEST_F(ButtonRowRules, AppRowShowsTheAppsOwnButton)
{
    auto row = stage.make(work, DuziButtonRowModel::App{"org.mail", "Mail"});
    EXPECT_EQ(row->appTitle(), "Mail’s own button");
    EXPECT_FALSE(row->appInputTitle());
    // Button numbers count from zero and are shown one higher, so 5 reads "Button 6". The
    // signature beside it is ignored as long as a number is there.
    stage.host.appRings.assignments = {{"org.mail", "Mail", {}, Uuid::random(), 5, DuziHIDSignature{9, 12, "Pad"}}};
    EXPECT_EQ(row->appInputTitle(), std::optional<std::string>("Button 6"));
    // With the number gone the signature takes over. Its 12 is shown as it stands, without the
    // added one, and the device name follows it.
    stage.host.appRings.assignments[0].mouseButton.reset();
    EXPECT_EQ(row->appInputTitle(), std::optional<std::string>("Button 12 · Pad"));
    row->setAppButton();
    EXPECT_EQ(stage.appDialogs, std::vector<std::string>{"org.mail"});
    row->clearAppButton();
    // An app's claim is cleared by the app's identifier, with the ring id left empty. A ring's
    // claim works the other way round.
    EXPECT_EQ(stage.host.cleared.back(), (DuziChipOwner{DuziChipOwner::Kind::app, {}, "org.mail"}));
}

TEST_F(ButtonRowRules, PermissionNotesFollowTheFlags)
{
    auto row = stage.make(work);
    EXPECT_TRUE(row->permissionNotes().empty());
    stage.host.trusted = false;
    stage.host.readable = false;
    // Each missing permission adds a note of its own. After the request below only the device node
    // note is left, so the two flags are answered separately and granting one does not hide the
    // other.
    EXPECT_EQ(row->permissionNotes().size(), 2u);
    stage.host.requireAccessibility();
    EXPECT_EQ(row->permissionNotes(),
              std::vector<std::string>{"Your mouse's device nodes cannot be read yet, so the buttons it keeps to itself cannot be read at all."});
}

TEST_F(ButtonRowRules, RatchetRowDuringASearchAndWithASwitchedOnButton)
{
    DuziVendorButtonProfile profile;
    profile.wording.deviceName = "Test Mouse";
    profile.wording.buttonName = "mode button";
    profile.wording.verification = "Checked by hand.";
    profile.support.kind = DuziVendorSupport::Kind::verified;
    profile.notConfirmed = {"the receiver", "firmware 2"};
    // The profile is handed over by address, so it has to stay alive while the row can still read
    // it. Both mice point at the same one, which is why the help text below lists the same
    // sentence twice: there is one line for each entry, and equal entries are not merged.
    stage.host.vendorProfiles = {{&profile, {1, 2}}, {&profile, {3, 4}}};
    stage.host.enabled = {{1, 2}, {3, 4}};
    live().globalMouseButton = 5;
    auto row = stage.make(work);
    row->refreshDevices();
    EXPECT_TRUE(row->showsRestore());
    EXPECT_EQ(row->ratchetCaption(), "On: your Test Mouse’s mode button is usable. Restore puts it back as it was.");
    // The help is the device list, a blank line and then the vendor lines. No device has been
    // reported, so the first part reads "No mouse found." The notConfirmed items are joined with
    // semicolons.
    EXPECT_EQ(row->ratchetHelp(), "No mouse found.\n\nTest Mouse. Verified on hardware. Checked by hand. Not confirmed: the "
                                  "receiver; firmware 2\nTest Mouse. Verified on hardware. Checked by hand. Not confirmed: "
                                  "the receiver; firmware 2");
    row->restoreVendorButton();
    EXPECT_EQ(stage.host.calls.back(), "restore");
    EXPECT_FALSE(stage.host.enabled.contains({1, 2})) << "Restore acts on the first switched-on mouse";
    EXPECT_TRUE(stage.host.enabled.contains({3, 4}));

    // A running search hides both the pill and Restore, although {3, 4} is still switched on at
    // this point. The caption then belongs to the search and shows what it refused.
    row->startRatchetSearch();
    EXPECT_FALSE(row->showsRatchetPill());
    EXPECT_FALSE(row->showsRestore());
    stage.host.report(ev(EventKind::refused, "Back button", "Home's mouse button"));
    EXPECT_EQ(row->ratchetCaption(), "Back button is already Home's mouse button. Press another button.");
}

TEST_F(ButtonRowRules, FreeSpinIsStoredTwiceAndSentToTheMice)
{
    // The reading says that there is a mouse feel to show but leaves both optional values empty,
    // so what the rows hold afterwards comes from the choices made below.
    stage.host.feel = {true, std::nullopt, std::nullopt};
    auto row = stage.make(work);
    EXPECT_TRUE(row->showsMouseFeel());
    // Free spin is the ratchet switched off, so the value that is stored under both keys and
    // written to the mice is false.
    row->wheelFeelChanged(DuziWheelFeel::freeSpin);
    EXPECT_EQ(stage.defaults.boolean("vorn.wheelRatchetChoice"), false);
    EXPECT_EQ(stage.defaults.boolean("vorn.wheelRatchet"), false);
    EXPECT_EQ(stage.host.wheelWrites, std::vector<bool>{false});
    EXPECT_EQ(stage.host.feel.ratchet, false);

    row->smoothScrollingChanged(true);
    EXPECT_EQ(stage.defaults.boolean("vorn.smoothScrollingChoice"), true);
    EXPECT_EQ(stage.host.smoothWrites, std::vector<bool>{true});
    // Both rows changed what they show: the tour measures its targets again each time.
    EXPECT_EQ(stage.posted, (std::vector<std::string>{"duzi.tourRescan", "duzi.tourRescan"}));
    row->smoothScrollingChanged(true);
    EXPECT_EQ(stage.posted.size(), 2u) << "nothing changed: no rescan";
}

TEST_F(ButtonRowRules, AReportNeverOverridesWhatTheRowsKnowAndThePollStopsAsking)
{
    auto row = stage.make(work);
    EXPECT_FALSE(row->showsMouseFeel());
    // The choice is made before any reading has arrived. The order matters: the reading that comes
    // in with appear() must find a choice already in place.
    row->wheelFeelChanged(DuziWheelFeel::freeSpin);
    stage.host.feelAfterRefresh = DuziMouseFeelReading{true, false, std::nullopt};
    row->appear();
    EXPECT_EQ(stage.host.applies, 1) << "showing the rows sends the stored choices again";
    EXPECT_EQ(row->wheelRatchet(), false) << "the user's choice stays";
    EXPECT_EQ(row->smoothScrolling(), false);

    const int before = stage.host.refreshes;
    // The reading still lacks its third value, so an advance of 2 brings exactly one more refresh.
    stage.scheduler.advance(2);
    EXPECT_EQ(stage.host.refreshes, before + 1) << "the gesture button is still unknown";
    // The third value is now there for the next refresh to find. The first advance asks once more
    // and learns it, and the second one adds nothing, which gives before + 2 and not before + 3.
    stage.host.feelAfterRefresh = DuziMouseFeelReading{true, false, true};
    stage.scheduler.advance(2);
    stage.scheduler.advance(2);
    EXPECT_EQ(stage.host.refreshes, before + 2) << "everything known: no more asking";

    stage.host.readable = false;
    row->disappear();
    // An advance of 10 leaves room for five polls of 2, so an unchanged count shows that
    // disappear() ended the poll.
    stage.scheduler.advance(10);
    EXPECT_EQ(stage.host.refreshes, before + 2);
}

TEST_F(ButtonRowRules, MiddleClickCaptureAndItsPill)
{
    auto row = stage.make(work);
    EXPECT_EQ(row->middleButtonRecordTitle(), "Set…");
    row->toggleRemapRecording();
    EXPECT_EQ(row->middleButtonRecordTitle(), "Press a button…");
    // Only an assigned event ends the capture. The left button and a refused button change the
    // caption, and the row goes on listening, so the user can press another button without
    // starting again.
    stage.host.report(ev(EventKind::leftButton));
    EXPECT_EQ(row->middleButtonCaption(), "The left button cannot stand in for a middle click. Press another button.");
    stage.host.report(ev(EventKind::refused, "Right button", "kept for right-click"));
    EXPECT_EQ(row->middleButtonCaption(), "Right button is already kept for right-click. Press another button.");
    EXPECT_TRUE(row->remapRecording());
    stage.host.remapTitle = "Button 12 · Test Mouse";
    stage.host.report(ev(EventKind::assigned, "Button 12 · Test Mouse"));
    EXPECT_FALSE(row->remapRecording());
    // The pill keeps only the part before the dot, so "Button 12 · Test Mouse" becomes "Button
    // 12".
    EXPECT_EQ(row->remapPill(), std::optional<std::string>("Button 12"));
    EXPECT_EQ(row->middleButtonRecordTitle(), "Change…");

    // Cleared from the chips: the row reads the input again.
    stage.host.remapTitle.reset();
    row->remapChangedElsewhere();
    EXPECT_FALSE(row->remapPill());
    // A new title is put in place first, so that clearRemap() has something to take away and the
    // empty pill at the end means something.
    stage.host.remapTitle = "Forward button";
    row->remapChangedElsewhere();
    row->clearRemap();
    EXPECT_EQ(stage.host.calls.back(), "remap none");
    EXPECT_FALSE(row->remapPill());
}

TEST_F(ButtonRowRules, ScrollSpeedCaptionListsTheMice)
{
    // The last value is the button count. It is printed for 5 but left out for 1 and for a mouse
    // without a count, which then shows its name alone.
    stage.host.cached = {{"1", "Desk Mouse", 1}, {"2", "Travel Mouse", 5}, {"3", "Pad", std::nullopt}};
    auto row = stage.make(work);
    EXPECT_EQ(row->scrollSpeedCaption(),
              "Tip: Ratchet with Smooth scrolling off is the classic mouse feel.\nDesk Mouse • Travel Mouse, 5 buttons • Pad");
}

} // namespace
} // namespace vorn::test
