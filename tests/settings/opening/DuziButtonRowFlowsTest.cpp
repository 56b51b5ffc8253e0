// The button rows' flows on a scripted capture, search and vendor service with the fake clock:
// role capture, the ratchet search, switching on a button a mouse keeps to itself and restoring it.

#include "OpeningTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn::test {
namespace {

using Event = DuziAssignEvent;
using EventKind = DuziAssignEvent::Kind;
using Outcome = DuziRatchetOutcome;

// Builds the one profile most vendor tests share. The support kind picks the path: researchedOnly
// goes through a silence check before enabling, verified goes straight to the enable command. The
// expected usage is what the press check compares with, and it counts from one while button
// numbers count from zero, so usage 6 matches an answer of standard(5), shown as "Button 6".
DuziVendorButtonProfile profileOf(DuziVendorSupport::Kind support, std::optional<std::int64_t> expectedUsage)
{
    DuziVendorButtonProfile profile;
    profile.id = "test-mouse";
    profile.devices = {{0x1234, 0x5678}};
    profile.support.kind = support;
    profile.buttonName = "mode button";
    profile.expectedUsage = expectedUsage;
    profile.enable = DuziVendorCommand{"enable", 1, {1}, true, false, false};
    profile.restore = DuziVendorCommand{"restore", 1, {0}, true, false, false};
    profile.unverifiedTryAllowed = true;
    // The texts from here on reappear inside the expected messages below, for example "behind the
    // wheel" in the press dialog and "switches the wheel again" in the restore note. Changing one
    // means changing those expectations too.
    profile.wording.deviceName = "Test Mouse";
    profile.wording.buttonName = "mode button";
    profile.wording.buttonLocation = "behind the wheel";
    profile.wording.restoreCheck = "switches the wheel again";
    profile.wording.canActivate = true;
    return profile;
}

// GoogleTest builds a new fixture for each test, so scripted results, the call list and the fake
// clock never carry over from one test to the next.
class ButtonRowFlows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same ring is put among the host's live groups and handed to the row, so work.id is
        // the id the tests expect in capture targets.
        work = ring("Work");
        stage.host.live.groups = {work};
        row = stage.make(work);
    }
    // Replaces the whole offer list and stores the profile's address, not a copy. Pass a named
    // local that outlives the row's use of it; a temporary would leave a dangling pointer.
    void offer(const DuziVendorButtonProfile& profile) { stage.host.vendorProfiles = {{&profile, profile.devices.front()}}; }
    // Presses the confirm button of the open dialog. In the "Press the mode button" dialog that
    // button means cancel, so there this helper aborts the check. A missing dialog leaves only
    // this helper, and the calling test runs on; a wrong title is reported but the dialog is still
    // confirmed.
    void confirmDialog(const std::string& expectedTitle)
    {
        ASSERT_NE(stage.dialog(), nullptr) << "expected the dialog " << expectedTitle;
        EXPECT_EQ(stage.dialog()->title, expectedTitle);
        stage.prompts.confirm("");
    }

    ButtonRowStage stage;
    DuziGroup work;
    // Declared after the stage so that it is released first: members are destroyed in reverse
    // order, and the row works with the stage's host and scheduler.
    std::shared_ptr<DuziButtonRowModel> row;
};

// Plays the events of one capture in turn. A refused button, the left button and the right-button
// question all keep the capture going; an assignment or a timeout ends it.
TEST_F(ButtonRowFlows, RoleCaptureFollowsTheAssignersEvents)
{
    row->startRecording(DuziMouseRole::global);
    ASSERT_TRUE(stage.host.target);
    EXPECT_EQ(*stage.host.target, DuziAssignTarget::duzi(work.id, DuziMouseRole::global));
    EXPECT_EQ(stage.host.seconds, 30);
    // A role capture runs 30 seconds and does not mark silence, unlike the ratchet search, which
    // uses the same kind of target with 15 seconds and markSilent set.
    EXPECT_FALSE(stage.host.markSilent);
    EXPECT_EQ(row->recordTitle(DuziMouseRole::global), "Press a button…");
    EXPECT_EQ(row->recordTitle(DuziMouseRole::automatic), "Set…");

    // The arguments are the pressed button and its current owner; the caption is put together from
    // both.
    stage.host.report(ev(EventKind::refused, "Back button", "Home's mouse button"));
    EXPECT_TRUE(row->isRecording());
    EXPECT_EQ(row->roleCaption(DuziMouseRole::global), "Back button is already Home's mouse button. Press another button.");
    EXPECT_EQ(row->roleCaption(DuziMouseRole::automatic), "Any button but the left.") << "only the global row changes";

    stage.host.report(ev(EventKind::leftButton));
    EXPECT_EQ(row->roleCaption(DuziMouseRole::global), "That was the left button, which cannot open a ring. Press another button.");

    stage.host.report(ev(EventKind::confirmRightButton));
    confirmDialog("Use the right button?");
    // Confirming only passes the answer to the host. The capture ends with the separate assigned
    // event that follows, which also clears the earlier refusal.
    EXPECT_EQ(stage.host.calls.back(), "right yes");

    stage.host.report(ev(EventKind::assigned, "Right button"));
    EXPECT_FALSE(row->isRecording());
    EXPECT_FALSE(row->refusal());

    row->startRecording(DuziMouseRole::automatic);
    // The fourth argument is the event's own message, which the caption shows unchanged.
    stage.host.report(ev(EventKind::timedOut, {}, {}, "Nothing was pressed."));
    EXPECT_FALSE(row->isRecording());
    EXPECT_EQ(row->roleCaption(DuziMouseRole::automatic), "Nothing was pressed.");
}

// Role capture, remap capture and ratchet search exclude one another: starting one ends the one
// before it. The steps cover switches in both directions between search and remap capture.
TEST_F(ButtonRowFlows, OneFlowAtATime)
{
    row->startRatchetSearch();
    EXPECT_TRUE(row->isFindingRatchet());
    row->startRecording(DuziMouseRole::automatic);
    EXPECT_FALSE(row->isFindingRatchet());
    EXPECT_TRUE(row->isRecording());
    row->startRemapRecording();
    EXPECT_FALSE(row->isRecording());
    EXPECT_TRUE(row->remapRecording());
    EXPECT_EQ(*stage.host.target, DuziAssignTarget::remap());
    row->startRatchetSearch();
    EXPECT_FALSE(row->remapRecording());
    EXPECT_EQ(row->ratchetSearchTitle(), "Press the button…");
    row->startRemapRecording();
    EXPECT_EQ(row->ratchetSearchTitle(), "Find…");
}

// Both exits must also clear the host's capture target, not just the row's flags; otherwise a
// later press could still be assigned to a ring the user has left.
TEST_F(ButtonRowFlows, LeavingTheTabOrShowingAnotherRingEndsWhateverRuns)
{
    row->appear();
    // Appearing takes one hold on the host and disappearing gives it back, so the count must be 0
    // again at the end.
    EXPECT_EQ(stage.host.holds, 1);
    row->startRecording(DuziMouseRole::global);
    stage.host.report(ev(EventKind::refused, "Back button", "Home's mouse button"));
    row->setGroup(ring("Home"));
    EXPECT_FALSE(row->isRecording());
    EXPECT_FALSE(row->refusal());
    EXPECT_FALSE(stage.host.target);

    row->startRemapRecording();
    row->disappear();
    EXPECT_FALSE(row->remapRecording());
    EXPECT_FALSE(stage.host.target);
    EXPECT_EQ(stage.host.holds, 0);
}

// The scripted apply result has to be set before each call. An unavailable result gives a fixed
// sentence, while a refused one names the button and its owner: number 4 becomes "Forward button".
TEST_F(ButtonRowFlows, ClearingReportsWhyNothingChanged)
{
    stage.host.nextApply = {DuziAssignApplyResult::Kind::unavailable, {}};
    row->clearButton(DuziMouseRole::frontApp);
    EXPECT_EQ(row->roleCaption(DuziMouseRole::frontApp), "Finish editing the app’s ring first.");
    stage.host.nextApply = {DuziAssignApplyResult::Kind::refused, "Home's mouse button"};
    row->applyButton(4, std::nullopt, DuziMouseRole::automatic);
    EXPECT_EQ(row->roleCaption(DuziMouseRole::automatic), "Forward button is already Home's mouse button. Press another button.");
    // The refusal on the automatic row has replaced the one on this row, so this caption is back
    // to its default text.
    EXPECT_EQ(row->roleCaption(DuziMouseRole::frontApp), "Opens the front app’s ring. In an app Vorn has not met, it creates that app’s ring and opens it.");
}

TEST_F(ButtonRowFlows, RatchetSearchThatFindsAButtonAtOnce)
{
    row->toggleRatchetSearch();
    EXPECT_TRUE(stage.host.markSilent);
    EXPECT_EQ(stage.host.seconds, 15);
    // The search aims at the ring's global role, so whatever button it finds opens the ring in
    // every app.
    EXPECT_EQ(*stage.host.target, DuziAssignTarget::duzi(work.id, DuziMouseRole::global));
    EXPECT_EQ(stage.dialog(), nullptr) << "no vendor profile: no dialog";
    EXPECT_EQ(row->ratchetCaption(), "Press the ratchet / mode button on your mouse now.");
    stage.host.report(ev(EventKind::assigned, "Button 6"));
    EXPECT_FALSE(row->isFindingRatchet());
    EXPECT_EQ(row->ratchetCaption(), "Found: Button 6. It now opens this ring.");
    EXPECT_EQ(stage.log.lines.back(), "ratchet-assign: assigned Button 6 as the global button");
}

// Walks the longest path: search, timeout, question, silence check, enable, three wrong presses,
// restore. Each answer moves the flow one step, so the order of answers and clock advances
// matters.
TEST_F(ButtonRowFlows, TimeOutOffersTheVendorButtonThenChecksEnablesAndRestoresAfterThreeWrongPresses)
{
    const auto profile = profileOf(DuziVendorSupport::Kind::researchedOnly, 6);
    offer(profile);
    row->startRatchetSearch();
    // With a vendor profile on offer, the search opens a dialog at once, so the user can name the
    // button without waiting for the timeout.
    ASSERT_NE(stage.dialog(), nullptr);
    EXPECT_EQ(stage.dialog()->confirmTitle, "It’s the mode button");
    stage.host.report(ev(EventKind::timedOut, {}, {}, "Nothing arrived."));
    confirmDialog("Use the mode button for Vorn?");

    // Silence check: the button sends nothing yet.
    EXPECT_EQ(stage.dialog()->title, "Press the mode button");
    EXPECT_EQ(stage.host.calls.back(), "find");
    // In the silence check, hearing nothing is the result that lets the flow go on to enabling. In
    // the press check the same outcome is a failure.
    stage.host.answer(Outcome::notExposed("Nothing."));
    EXPECT_EQ(stage.host.calls.back(), "enable try");
    EXPECT_TRUE(row->vendorOffers().front().enabled);

    // The press check starts 0.3 s later; each wrong press is retried 0.2 s later.
    EXPECT_FALSE(stage.host.search);
    stage.scheduler.advance(0.3);
    ASSERT_TRUE(stage.host.search);
    EXPECT_EQ(stage.dialog()->message, "Press the mode button behind the wheel of your Test Mouse. Vorn will open this ring from it, in every app.");
    // Button 2 is usage 3, not the expected 6, so it counts as the first wrong press.
    stage.host.answer(Outcome::standard(2));
    stage.scheduler.advance(0.2);
    EXPECT_EQ(stage.dialog()->message, "That was the Middle button, not the mode button. Nothing was assigned.");
    stage.host.answer(Outcome::standard(2));
    stage.scheduler.advance(0.2);
    // The left button cannot be bound but still counts as a press. It is the third wrong one, so
    // the flow stops retrying, sends the restore command and closes the dialog.
    stage.host.answer(Outcome::notBindable(0));
    EXPECT_EQ(stage.host.calls.back(), "restore");
    EXPECT_EQ(stage.dialog(), nullptr);
    EXPECT_EQ(row->ratchetNote(), std::optional<std::string>("That was the Left button, not the mode button. Nothing was "
                                                             "assigned. Restore command sent: press it to check it switches "
                                                             "the wheel again."));
    EXPECT_TRUE(stage.host.mouseWrites.empty());
    EXPECT_FALSE(row->vendorOffers().front().enabled);
}

TEST_F(ButtonRowFlows, PressCheckAssignsTheExpectedButton)
{
    const auto profile = profileOf(DuziVendorSupport::Kind::verified, 6);
    offer(profile);
    // Uses the row's own offer if it lists one, and otherwise builds an equal one by hand, so the
    // test does not depend on when offers are filled in.
    row->confirmVendorButton(row->vendorOffers().empty() ? DuziButtonRowModel::VendorOffer{&profile, profile.devices.front(), false}
                                                         : row->vendorOffers().front());
    confirmDialog("Use the mode button for Vorn?");
    EXPECT_EQ(stage.host.calls.back(), "enable remember") << "a verified profile skips the silence check";
    stage.scheduler.advance(0.3);
    stage.host.answer(Outcome::standard(5));
    ASSERT_EQ(stage.host.mouseWrites.size(), 1u);
    EXPECT_EQ(stage.host.mouseWrites[0].role, DuziMouseRole::global);
    // The zero-based button number is what gets written: 5, although the expected usage is 6 and
    // the note says "Button 6".
    EXPECT_EQ(stage.host.mouseWrites[0].button, 5);
    EXPECT_EQ(row->ratchetNote(), std::optional<std::string>("Found: Button 6. The mode button now opens this ring in every app."));
}

TEST_F(ButtonRowFlows, AProfileWithoutAnExpectedUsageNeverMatches)
{
    const auto profile = profileOf(DuziVendorSupport::Kind::verified, std::nullopt);
    const DuziButtonRowModel::VendorOffer vendorOffer{&profile, profile.devices.front(), false};
    offer(profile);
    // Calling this directly skips the question and the silence check, so the enable command is the
    // first step.
    row->enableVendorButton(vendorOffer);
    for (int press = 0; press < 3; ++press) {
        // 0.3 seconds covers both waits: the first press check after enabling and the shorter 0.2
        // second pause before each retry.
        stage.scheduler.advance(0.3);
        // The same answer is accepted when the expected usage is 6. Without one there is nothing
        // to compare with, so all three presses are wrong and nothing is written.
        stage.host.answer(Outcome::standard(5));
    }
    EXPECT_TRUE(stage.host.mouseWrites.empty());
    EXPECT_EQ(row->ratchetNote(), std::optional<std::string>("That was the Button 6, not the mode button. Nothing was "
                                                             "assigned. Restore command sent: press it to check it switches "
                                                             "the wheel again."));
}

TEST_F(ButtonRowFlows, CancelRestoresOnlyOnceSomethingWasSwitchedOn)
{
    const auto profile = profileOf(DuziVendorSupport::Kind::researchedOnly, 6);
    const DuziButtonRowModel::VendorOffer vendorOffer{&profile, profile.devices.front(), false};
    offer(profile);

    // Cancel in the silence check: nothing was switched on, so nothing is restored.
    row->activateVendorButton(vendorOffer, false);
    confirmDialog("Press the mode button");
    // Counts over the whole call list rather than looking at the last call, since a restore
    // anywhere in it would be wrong here.
    EXPECT_EQ(std::count(stage.host.calls.begin(), stage.host.calls.end(), "restore"), 0);
    EXPECT_FALSE(row->ratchetNote());

    // Cancel in the press check: the restore command goes out.
    row->enableVendorButton(vendorOffer);
    stage.scheduler.advance(0.3);
    confirmDialog("Press the mode button");
    EXPECT_EQ(stage.host.calls.back(), "restore");
    EXPECT_EQ(row->ratchetNote(), std::optional<std::string>("Cancelled. Nothing was assigned. Restore command sent: press it "
                                                             "to check it switches the wheel again."));

    // A restore that cannot be sent says how to reset the mouse.
    stage.host.restoreResult = DuziVendorSendResult::of(DuziVendorSendResult::Kind::sendFailed);
    row->enableVendorButton(vendorOffer);
    stage.scheduler.advance(0.3);
    // One silent answer ends the press check without the retries a wrong press gets. The note then
    // joins the reason with the outcome of the restore.
    stage.host.answer(Outcome::notExposed("Nothing."));
    EXPECT_EQ(row->ratchetNote(), std::optional<std::string>("The Test Mouse did not report the mode button. Nothing was "
                                                             "assigned. Vorn could not send the restore command: unplug the "
                                                             "mouse to reset it."));
}

TEST_F(ButtonRowFlows, TheRightButtonInTheSilenceCheckIsTakenOnlyWhenTheUserSaysSo)
{
    const auto profile = profileOf(DuziVendorSupport::Kind::researchedOnly, 6);
    const DuziButtonRowModel::VendorOffer vendorOffer{&profile, profile.devices.front(), false};
    offer(profile);

    row->activateVendorButton(vendorOffer, false);
    stage.host.answer(Outcome::standard(1));
    ASSERT_NE(stage.dialog(), nullptr);
    EXPECT_EQ(stage.dialog()->title, "Use the right button?");
    // Declining ends the flow with a note that has no restore sentence, because the enable command
    // was never sent.
    stage.prompts.cancel();
    EXPECT_TRUE(stage.host.mouseWrites.empty());
    EXPECT_EQ(row->ratchetNote(), std::optional<std::string>("That was the Right button, not the mode button. Nothing was assigned."));

    row->activateVendorButton(vendorOffer, false);
    stage.host.answer(Outcome::standard(1));
    confirmDialog("Use the right button?");
    // Exactly one write also shows that the declined attempt above wrote nothing.
    ASSERT_EQ(stage.host.mouseWrites.size(), 1u);
    EXPECT_EQ(stage.host.mouseWrites[0].button, 1);
    EXPECT_EQ(row->ratchetNote(), std::optional<std::string>("Found: Right button. It now opens this ring."));

    // Any other button that already sends is taken as it is.
    row->activateVendorButton(vendorOffer, false);
    // Button 4 is usage 5, not the expected 6, yet it is accepted: the silence check takes a
    // button that already sends without comparing it with the profile.
    stage.host.answer(Outcome::standard(4));
    EXPECT_EQ(stage.host.mouseWrites.back().button, 4);
}

TEST_F(ButtonRowFlows, VendorRefusalsAndFailuresBecomeTheNote)
{
    const auto profile = profileOf(DuziVendorSupport::Kind::verified, 6);
    const DuziButtonRowModel::VendorOffer vendorOffer{&profile, profile.devices.front(), false};
    const DuziVendorWording& w = profile.wording;
    using Kind = DuziVendorSendResult::Kind;
    EXPECT_EQ(DuziButtonRowModel::vendorOutcomeText(DuziVendorSendResult::of(Kind::deviceNotFound), w), "The mouse is not connected.");
    EXPECT_EQ(DuziButtonRowModel::vendorOutcomeText(DuziVendorSendResult::of(Kind::sendFailed), w),
              "The Test Mouse did not accept the change. Nothing was changed.");
    EXPECT_EQ(DuziButtonRowModel::vendorOutcomeText(DuziVendorSendResult::refused(DuziVendorRefusal::builtInDevice), w),
              "Not changed (builtInDevice).");
    // The optional detail is added in quotes inside a second pair of parentheses after the
    // refusal's name.
    EXPECT_EQ(DuziButtonRowModel::vendorOutcomeText(DuziVendorSendResult::refused(DuziVendorRefusal::notEnabledForThisModel, "untested"), w),
              "Not changed (notEnabledForThisModel (\"untested\")).");

    stage.host.enableResult = DuziVendorSendResult::of(Kind::deviceNotFound);
    row->enableVendorButton(vendorOffer);
    // One second is well past the 0.3 second delay, so a press check that had been scheduled would
    // have started by now.
    stage.scheduler.advance(1);
    EXPECT_FALSE(stage.host.search) << "no press check after a failed enable";
    EXPECT_EQ(row->ratchetNote(), std::optional<std::string>("The mouse is not connected."));
}

TEST_F(ButtonRowFlows, ALateAnswerAfterTheRowsAreGoneChangesNothing)
{
    const auto profile = profileOf(DuziVendorSupport::Kind::verified, 6);
    const DuziButtonRowModel::VendorOffer vendorOffer{&profile, profile.devices.front(), false};
    row->startRecording(DuziMouseRole::automatic);
    row->enableVendorButton(vendorOffer);
    // Drops the fixture's reference while the press check is still waiting on the clock. The
    // search below stays empty only if the pending callback neither keeps the rows alive nor acts
    // for them.
    row.reset();
    stage.host.report(ev(EventKind::assigned, "Back button"));
    stage.scheduler.advance(1);
    EXPECT_FALSE(stage.host.search) << "the pending press check died with the rows";
}

TEST_F(ButtonRowFlows, TimeOutNoteUsesTheOnlySilentMessage)
{
    auto blocked = profileOf(DuziVendorSupport::Kind::unsupported, 6);
    // Without an enable command there is nothing to switch on, so a timeout leads to a note
    // instead of the question dialog.
    blocked.enable.reset();
    blocked.wording.silentMessage = "This mouse keeps it.";
    // Copied after the reset, so this profile has no enable command either and differs only in its
    // silent message.
    auto other = blocked;
    other.wording.silentMessage = "That mouse keeps it.";
    stage.host.vendorProfiles = {{&blocked, {1, 1}}};
    row->startRatchetSearch();
    stage.host.report(ev(EventKind::timedOut, {}, {}, "Nothing arrived."));
    EXPECT_EQ(row->ratchetNote(), std::optional<std::string>("This mouse keeps it."));

    // Two different silent messages leave no single one to show, so the note falls back to the
    // text of the timeout event.
    stage.host.vendorProfiles = {{&blocked, {1, 1}}, {&other, {2, 2}}};
    row->startRatchetSearch();
    EXPECT_EQ(row->ratchetCaption(), "Press the ratchet / mode button on your mouse now.") << "two offers: generic wording";
    stage.host.report(ev(EventKind::timedOut, {}, {}, "Nothing arrived."));
    EXPECT_EQ(row->ratchetNote(), std::optional<std::string>("Nothing arrived."));
}

} // namespace
} // namespace vorn::test
