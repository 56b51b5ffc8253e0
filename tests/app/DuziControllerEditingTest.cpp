// The edit step: no-change edits, undo and redo of ring lists, the removed-slot shelf, the feedback
// copies, claim rebuilds and the specialised edits.
#include "AppCoreFakes.h"
#include "app/DuziFeedback.h"
#include "app/DuziMigrations.h"
#include "model/json/DuziActionJson.h"
#include "model/json/DuziAppearanceJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziDesignTuningJson.h"
#include "model/json/DuziGroupJson.h"
#include "model/json/DuziHIDSignatureJson.h"
#include "model/json/DuziKeystrokeJson.h"
#include "model/json/DuziLayerJson.h"
#include "model/json/DuziMotionSettingsJson.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// Exercises the controller's edit step on two rings stored before the controller is made. An edit
// hands a function the configuration to change, and the difference between old and new decides
// what follows: publishing, a rebuild or retry of the claims, new feedback copies, a new plan for
// app rings. Edits through editRingsWithUndo also record the earlier ring list for undo and put
// removed slots on a shelf. The journal and the fake scheduler show which of these steps ran, and
// the journal is emptied after the controller is made.
class ControllerEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        DuziConfiguration configuration;
        // Main ends with a placeholder at index 3, which the group slot test fills; Second has two
        // slots. Tests address rings and slots by these positions.
        configuration.groups = {ringOf("Main", {appSlot("a"), appSlot("b"), appSlot("c"), DuziAction::empty()}),
                                ringOf("Second", {appSlot("d"), appSlot("e")})};
        ASSERT_TRUE(f.defaults.setDocument("configuration", toJson(configuration)));
        for (const auto& migration : DuziMigrations::all()) ASSERT_TRUE(f.defaults.setBool(migration.guardKey, true));
        controller = &f.make();
        f.journal.calls.clear();
    }
    const DuziConfiguration& live() const { return controller->configuration.value(); }
    // Replaces slot s of layer 0 of ring r by a placeholder.
    void removeSlot(std::size_t r, std::size_t s)
    {
        // The slot is overwritten and not erased, so the slots after it keep their indices.
        controller->editRingsWithUndo(
            [=](DuziConfiguration& c) { c.groups[r].layers[0].slots[s] = DuziAction::empty(); });
    }

    ControllerFixture f;
    DuziController* controller = nullptr;
};

TEST_F(ControllerEditing, AnEditThatChangesNothingPublishesAndSchedulesNothing)
{
    // Staying at zero also shows that subscribing by itself does not call the handler.
    int published = 0;
    auto token = controller->configuration.subscribe([&](const DuziConfiguration&) { ++published; });
    // The function runs and assigns, but the result equals the old value. The outcome is judged by
    // comparison, not by the fact that an edit was asked for.
    controller->editConfiguration([](DuziConfiguration& c) { c.scale = c.scale; });
    controller->editRingsWithUndo([](DuziConfiguration&) {});
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(controller->hasUnsavedChanges());
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
    EXPECT_EQ(controller->undoDepth.value(), 0u);
    // Not even a claims retry is journaled, though an effective edit that leaves the triggers
    // alone makes one.
    EXPECT_TRUE(f.journal.calls.empty());
}

TEST_F(ControllerEditing, OnlyRingChangesAreRecordedForUndo)
{
    // The scale lies outside the ring list, which is what undo restores, so the change counts as
    // unsaved but leaves no undo entry.
    controller->editRingsWithUndo([](DuziConfiguration& c) { c.scale = 2.0; });
    EXPECT_EQ(controller->undoDepth.value(), 0u);
    EXPECT_TRUE(controller->hasUnsavedChanges());
    controller->editRingsWithUndo([](DuziConfiguration& c) { c.groups[0].name = "Renamed"; });
    EXPECT_EQ(controller->undoDepth.value(), 1u);
}

TEST_F(ControllerEditing, UndoKeepsFiftyRingListsAndRestoresRingsOnly)
{
    const std::string first = live().groups[0].name;
    // The 51 edits record 51 earlier lists: the original name, then Edit 1 to Edit 50. With a
    // limit of 50 the original drops out, so fifty undos end at Edit 1.
    for (int i = 1; i <= 51; ++i)
        controller->editRingsWithUndo([i](DuziConfiguration& c) { c.groups[0].name = "Edit " + std::to_string(i); });
    EXPECT_EQ(controller->undoDepth.value(), 50u);

    // Made after the snapshots, so an undo that put back whole configurations would lose it.
    controller->editConfiguration([](DuziConfiguration& c) { c.appearance.opacity = 0.4; });
    for (int i = 0; i < 50; ++i) controller->undo();
    EXPECT_EQ(live().groups[0].name, "Edit 1"); // the first snapshot fell off the front
    EXPECT_NE(live().groups[0].name, first);
    EXPECT_EQ(live().appearance.opacity, 0.4); // the look stays
    EXPECT_EQ(controller->undoDepth.value(), 0u);
    // An undone entry moves over to the redo stack, so the two depths together stay at 50.
    EXPECT_EQ(controller->redoDepth.value(), 50u);
    controller->undo(); // empty: nothing happens
    EXPECT_EQ(controller->redoDepth.value(), 50u);

    controller->redo();
    EXPECT_EQ(live().groups[0].name, "Edit 2");
    EXPECT_EQ(controller->undoDepth.value(), 1u);
    EXPECT_EQ(controller->redoDepth.value(), 49u);

    // A new edit ends the redo line: the 49 entries still waiting are dropped, and the undo depth
    // goes from 1 to 2.
    controller->editRingsWithUndo([](DuziConfiguration& c) { c.groups[1].name = "New"; });
    EXPECT_EQ(controller->redoDepth.value(), 0u);
    EXPECT_EQ(controller->undoDepth.value(), 2u);
    EXPECT_LE(controller->undoDepth.value() + controller->redoDepth.value(), DuziController::undoLimit);
}

TEST_F(ControllerEditing, ARemovedSlotIsShelvedWithItsSeatAndLeavesWhenItComesBack)
{
    // A copy, because the slot is overwritten by the next line.
    const DuziAction removed = live().groups[0].layers[0].slots[1];
    removeSlot(0, 1);
    ASSERT_EQ(controller->removedShelf.value().size(), 1u);
    // The reference points into the published shelf, so it is used only before the undo changes
    // that shelf.
    const DuziShelfItem& item = controller->removedShelf.value()[0];
    EXPECT_EQ(item.duziID, live().groups[0].id);
    // Layer 0, slot 1: the seat the action was taken from.
    EXPECT_EQ(item.seat, (DuziSlotIndex{0, 1}));
    EXPECT_EQ(item.action, removed);

    controller->undo();
    EXPECT_EQ(live().groups[0].layers[0].slots[1], removed);
    EXPECT_TRUE(controller->removedShelf.value().empty());
}

TEST_F(ControllerEditing, MovesAndRemovedRingsShelveNothing)
{
    // Moving a slot to another ring keeps its identity.
    controller->editRingsWithUndo([](DuziConfiguration& c) {
        // Both actions are still in some ring after this single edit, so neither counts as
        // removed. Looking only within one ring would shelve them both.
        std::swap(c.groups[0].layers[0].slots[0], c.groups[1].layers[0].slots[0]);
    });
    EXPECT_TRUE(controller->removedShelf.value().empty());

    // A slot shelved from the second ring goes when that ring is deleted; the ring's own slots are not shelved.
    removeSlot(1, 1);
    ASSERT_EQ(controller->removedShelf.value().size(), 1u);
    controller->editRingsWithUndo([](DuziConfiguration& c) { c.groups.erase(c.groups.begin() + 1); });
    EXPECT_TRUE(controller->removedShelf.value().empty());
}

TEST_F(ControllerEditing, AGroupSlotRemovedWithItsRingIsNotShelved)
{
    // Puts a slot that opens Second into Main's free place.
    controller->editRingsWithUndo([](DuziConfiguration& c) {
        DuziAction group = DuziAction::empty();
        group.kind = DuziActionKind::group;
        group.groupID = c.groups[1].id;
        c.groups[0].layers[0].slots[3] = group;
    });
    // Slot and ring go in one edit. A shelved copy would point to a ring that no longer exists.
    controller->editRingsWithUndo([](DuziConfiguration& c) {
        c.groups[0].layers[0].slots[3] = DuziAction::empty();
        c.groups.pop_back();
    });
    EXPECT_TRUE(controller->removedShelf.value().empty());
}

TEST_F(ControllerEditing, TheShelfKeepsTheLastTwentyFour)
{
    // Second already has d and e, so x0 to x29 take the indices 2 to 31.
    controller->editRingsWithUndo([](DuziConfiguration& c) {
        for (int i = 0; i < 30; ++i) c.groups[1].layers[0].slots.push_back(appSlot("x" + std::to_string(i)));
    });
    for (int i = 0; i < 30; ++i) {
        // One edit for each removal, so the slots reach the shelf in the order x0 to x29.
        controller->editRingsWithUndo([i](DuziConfiguration& c) {
            auto& slots = c.groups[1].layers[0].slots;
            slots[static_cast<std::size_t>(2 + i)] = DuziAction::empty();
        });
    }
    const auto& shelf = controller->removedShelf.value();
    // Thirty removals against a limit of 24 push out the six oldest, x0 to x5. The front is then
    // x6 and the newest stands at the back.
    ASSERT_EQ(shelf.size(), DuziController::shelfLimit);
    EXPECT_EQ(shelf.front().action.title, "x6");
    EXPECT_EQ(shelf.back().action.title, "x29");
}

TEST_F(ControllerEditing, ClaimsAreRebuiltOnlyWhenATriggerChanged)
{
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[0].name = "Only a name"; });
    // hasShortcut is not one of the compared trigger fields, so switching it leads to a retry like
    // the new name before it.
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[0].hasShortcut = !c.groups[0].hasShortcut; });
    EXPECT_EQ(f.journal.count("claims.rebuild 2"), 0u);
    // Every other publish tries again what the last rebuild could not have.
    EXPECT_EQ(f.journal.count("claims.retry"), 2u);
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[1].globalMouseButton = 4; });
    EXPECT_EQ(f.journal.count("claims.rebuild 2"), 1u);
    // The rebuild takes the place of the retry, so the count stays at 2.
    EXPECT_EQ(f.journal.count("claims.retry"), 2u);
}

TEST_F(ControllerEditing, TriggersDifferInEveryTriggerFieldAndInOrder)
{
    DuziConfiguration base;
    // Neither ring has a trigger, so the ids are the only trigger data that tells them apart.
    base.groups = {ringOf("A", {}), ringOf("B", {})};
    const DuziHIDSignature signature{0xFF00, 3, "Mouse"};
    const DuziKeystroke keystroke{12, 0x100000};
    // One entry for each field that must set off a rebuild. A new trigger field of DuziGroup needs
    // an entry here as well as a place in triggersDiffer.
    const std::vector<std::pair<const char*, std::function<void(DuziGroup&)>>> changes{
        {"mouseButton", [](DuziGroup& g) { g.mouseButton = 3; }},
        {"keystroke", [&](DuziGroup& g) { g.keystroke = keystroke; }},
        {"globalKeystroke", [&](DuziGroup& g) { g.globalKeystroke = keystroke; }},
        {"appKeystroke", [&](DuziGroup& g) { g.appKeystroke = keystroke; }},
        {"hidButton", [&](DuziGroup& g) { g.hidButton = signature; }},
        {"appMouseButton", [](DuziGroup& g) { g.appMouseButton = 4; }},
        {"appHidButton", [&](DuziGroup& g) { g.appHidButton = signature; }},
        {"globalMouseButton", [](DuziGroup& g) { g.globalMouseButton = 2; }},
        {"globalHidButton", [&](DuziGroup& g) { g.globalHidButton = signature; }},
        {"id", [](DuziGroup& g) { g.id = Uuid::random(); }},
    };
    for (const auto& [field, change] : changes) {
        // Starts from the unchanged base each time, so one field alone accounts for the
        // difference. The change is made on the second ring, so the comparison cannot stop at the
        // first.
        DuziConfiguration changed = base;
        change(changed.groups[1]);
        EXPECT_TRUE(DuziController::triggersDiffer(base, changed)) << field;
    }
    DuziConfiguration swapped = base;
    // The same rings in another order: only the sequence of ids differs, and that has to be
    // enough.
    std::swap(swapped.groups[0], swapped.groups[1]);
    EXPECT_TRUE(DuziController::triggersDiffer(base, swapped));
    DuziConfiguration fewer = base;
    fewer.groups.pop_back();
    EXPECT_TRUE(DuziController::triggersDiffer(base, fewer));
    // Name, shortcut switch and layers have no part in claiming inputs, so changing them must not
    // cost a rebuild.
    DuziConfiguration cosmetic = base;
    cosmetic.groups[0].name = "Other";
    cosmetic.groups[0].hasShortcut = false;
    cosmetic.groups[0].layers = {DuziLayer::empty(5)};
    EXPECT_FALSE(DuziController::triggersDiffer(base, cosmetic));
}

TEST_F(ControllerEditing, EveryEffectiveEditRefreshesTheFeedbackCopies)
{
    controller->setSoundVoice(DuziThemeKind::console);
    // The copies are static members that exist apart from the controller, so an edit has to bring
    // them up to date.
    EXPECT_EQ(DuziFeedback::soundVoice, DuziThemeKind::console);
    controller->setSoundEventVoice(DuziSoundEvent::error, DuziThemeKind::dial);
    // Event voices are stored under the event's text name, not under the enum value.
    EXPECT_EQ(live().soundEventVoices.at("error"), DuziThemeKind::dial);
    EXPECT_EQ(DuziFeedback::soundEventVoices.at("error"), DuziThemeKind::dial);
    controller->editConfiguration([](DuziConfiguration& c) { c.playsFeedback = false; });
    EXPECT_FALSE(DuziFeedback::playsFeedback);
    controller->resetSoundVoices();
    EXPECT_FALSE(DuziFeedback::soundVoice.has_value());
    EXPECT_TRUE(DuziFeedback::soundEventVoices.empty());
}

TEST_F(ControllerEditing, RemovingAnAbsentEventVoiceIsANoChangeEdit)
{
    // Clears the unsaved state first, so the flag below can only come from the edit under test.
    controller->saveNow();
    controller->clearSoundEventVoice(DuziSoundEvent::hover);
    EXPECT_FALSE(controller->hasUnsavedChanges());
}

TEST_F(ControllerEditing, TheLookEditReachesRingsWithALookOfTheirOwn)
{
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[1].appearanceOverride = DuziAppearance::standard(); });
    // One edit writes the shared look and also the override of Second, which would otherwise hide
    // the new opacity there.
    controller->editLook([](DuziAppearance& look) { look.opacity = 0.3; });
    EXPECT_EQ(live().appearance.opacity, 0.3);
    EXPECT_EQ(live().groups[1].appearanceOverride->opacity, 0.3);
    // A ring without a look of its own must not be given one, or it would stop following the
    // shared look.
    EXPECT_FALSE(live().groups[0].appearanceOverride.has_value());
    controller->resetLook();
    EXPECT_EQ(live().appearance, controller->defaultConfiguration().appearance);
}

TEST_F(ControllerEditing, DesignTuningEdits)
{
    // The motion switches are the Effects page's edits, tested with its rules.
    controller->editDesignTuning(DuziThemeKind::halo, [](DuziDesignTuning& tuning) { tuning.length = 1.4; });
    // Tuning is kept by design, so it is read back under the same kind.
    EXPECT_EQ(live().motion.tuning(DuziThemeKind::halo).length, 1.4);
}

TEST_F(ControllerEditing, AChangeOfTheFirstRingsLayoutReplansAppRings)
{
    // A new target leaves the number of slots as it was, so app rings need no new plan. The slot
    // added further down changes that number.
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[0].layers[0].slots[0].target = "/elsewhere"; });
    EXPECT_EQ(f.journal.count("apprings.regenerate"), 0u);
    // The fake now reports that regenerating changed the app rings, which gives the later save
    // something of theirs to write.
    f.appRings.regenerateChanges = true;
    controller->editConfiguration([](DuziConfiguration& c) { c.groups[0].layers[0].slots.push_back(DuziAction::empty()); });
    EXPECT_EQ(f.journal.count("apprings.regenerate"), 1u);
    controller->saveNow();
    EXPECT_EQ(f.journal.count("apprings.save"), 1u);
}

TEST_F(ControllerEditing, ShowingASlotAsksForTheRingsPageAndOpensSettings)
{
    const Uuid slot = live().groups[0].layers[0].slots[0].id;
    controller->showSlotInSettings(slot);
    EXPECT_EQ(controller->requestedSettingsPage.value(), DuziSettingsPage::rings);
    EXPECT_EQ(controller->requestedSlotID.value(), slot);
    EXPECT_EQ(f.settingsOpened, 1);
}

TEST_F(ControllerEditing, ClearingTheHistoryEmptiesStacksAndShelf)
{
    // The first removal is undone, which takes a off the shelf again. The second leaves one undo
    // entry and c on the shelf for the clear to remove.
    removeSlot(0, 0);
    controller->undo();
    removeSlot(0, 2);
    controller->clearUndoHistory();
    EXPECT_EQ(controller->undoDepth.value(), 0u);
    EXPECT_EQ(controller->redoDepth.value(), 0u);
    EXPECT_TRUE(controller->removedShelf.value().empty());
}

} // namespace
} // namespace vorn::test
