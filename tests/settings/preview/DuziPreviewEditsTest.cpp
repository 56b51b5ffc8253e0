// The preview's editing gestures on the fake controller with a recording undo history: moves and
// their selection, removal (emptying in a layer of two, nothing written for a seat that does not
// exist, the selection cleared in the same layer only), dropped apps, and the removal toast's
// timing and its Undo that only ever takes back its own removal.

#include <gtest/gtest.h>

#include "PreviewTestHosts.h"
#include "model/DuziGroupSlots.h"
#include "settings/preview/DuziPreviewEdits.h"
#include "settings/preview/DuziRemovedToast.h"

namespace vorn {
namespace {

using test::ringNamed;

// Gestures go through the edits object, and their effect is read back from the fake controller's
// live configuration. What they change is recorded in one history, which the toast also holds, so
// a step recorded or undone elsewhere can hide the toast before its own Undo reaches the wrong
// step. The view supplies the selection that the gestures move, clear or keep. Time passes only
// when a test advances the shared fake scheduler.
DuziAction app(const std::string& title)
{
    DuziAction slot;
    slot.id = Uuid::random();
    slot.kind = DuziActionKind::app;
    slot.title = title;
    slot.target = "/usr/share/applications/" + title + ".desktop";
    return slot;
}

class DuziPreviewEditsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DuziGroup ring = ringNamed("Main", 0);
        // The layers that came with the ring are dropped, so the tests can count on exactly four
        // seats a0 to a3 inside and two seats p0 and p1 outside.
        ring.layers.clear();
        DuziLayer inner = DuziLayer::empty(4);
        for (int i = 0; i < 4; ++i) inner.slots[static_cast<std::size_t>(i)] = app("a" + std::to_string(i));
        DuziLayer pair = DuziLayer::empty(2);
        pair.slots[0] = app("p0");
        pair.slots[1] = app("p1");
        ring.layers = {inner, pair};
        DuziConfiguration configuration;
        configuration.groups = {ring, ringNamed("Other")};
        services.controller.live.set(configuration);
        view = services.makeView();
        view->selectGroup(ring.id);
        ringID = ring.id;
    }
    // This is a reference into the live configuration, so a test that compares before and after
    // has to take a copy first.
    const DuziGroup& ring() const { return services.controller.live.value().groups.front(); }
    std::string titleAt(DuziSlotIndex at) const
    {
        const DuziAction* slot = action(ring(), at);
        return slot ? slot->title : "(none)";
    }

    test::SettingsTestServices services;
    std::unique_ptr<DuziSettingsView> view;
    test::RecordingHistory history{services.controller};
    int toastChanges = 0;
    // Members are built in the order they are declared: the toast needs the scheduler and the
    // history, and its callback counts into toastChanges, so all three stand above it.
    DuziRemovedToast toast{services.scheduler, history, [this] { ++toastChanges; }};
    std::unique_ptr<DuziPreviewEdits> edits;
    Uuid ringID;

    DuziPreviewEdits& make()
    {
        // The view is dereferenced here, so SetUp must have run. The one history fills two
        // parameters, which puts every recorded step on the same stack.
        edits = std::make_unique<DuziPreviewEdits>(*view, history, history, toast);
        return *edits;
    }
};

TEST_F(DuziPreviewEditsTest, AMoveSwapsTheSeatsAsOneStepAndSelectsWhereTheSeatWent)
{
    make().move({0, 0}, {0, 2});
    EXPECT_EQ(titleAt({0, 2}), "a0");
    EXPECT_EQ(titleAt({0, 0}), "a2");
    EXPECT_EQ(view->selectedSlot(), (DuziSlotIndex{0, 2}));
    EXPECT_EQ(history.undoStack.size(), 1u);
    history.undo();
    EXPECT_EQ(titleAt({0, 0}), "a0");
}

TEST_F(DuziPreviewEditsTest, RemovingTakesTheSeatOutOrEmptiesALayerOfTwoAndClearsASelectionInThatLayerOnly)
{
    struct Case {
        const char* what;
        DuziSlotIndex removed;
        std::optional<DuziSlotIndex> selectedBefore;
        // Seat counts after the removal, starting from 4 and 2. The pair stays at 2 in each row,
        // because a seat taken from a layer of two is emptied in place.
        std::size_t innerAfter, pairAfter;
        bool emptiedPair;
        bool selectionKept;
        bool toast;
    } cases[] = {
        {"a seat of four goes", {0, 1}, DuziSlotIndex{0, 3}, 3, 2, false, false, true},
        {"a seat of two is emptied", {1, 0}, DuziSlotIndex{1, 1}, 4, 2, true, false, true},
        {"another layer's selection stays", {0, 1}, DuziSlotIndex{1, 1}, 3, 2, false, true, true},
        {"a seat that does not exist writes nothing", {0, 9}, DuziSlotIndex{1, 1}, 4, 2, false, true, false},
        {"a layer that does not exist writes nothing", {5, 0}, DuziSlotIndex{0, 0}, 4, 2, false, true, false},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once; running it again gives each row a fresh ring
        // and view. The old edits object still refers to the view just replaced, so make has to
        // follow.
        SetUp();
        toastChanges = 0;
        DuziPreviewEdits& e = make();
        view->selectSlot(c.selectedBefore);
        e.remove(ringID, c.removed);
        EXPECT_EQ(ring().layers[0].slots.size(), c.innerAfter) << c.what;
        EXPECT_EQ(ring().layers.size(), 2u) << c.what;
        EXPECT_EQ(ring().layers[1].slots.size(), c.pairAfter) << c.what;
        EXPECT_EQ(!ring().layers[1].slots[0].isConfigured(), c.emptiedPair) << c.what;
        EXPECT_EQ(view->selectedSlot() == c.selectedBefore, c.selectionKept) << c.what;
        EXPECT_EQ(toast.visible(), c.toast) << c.what;
        EXPECT_EQ(history.undoStack.size(), c.toast ? 1u : 0u) << c.what;
        // The history is not rebuilt between rows. Taking the removal back empties its stack
        // again, so the next row can expect exactly one step or none.
        toast.undoRemoval();
        services.scheduler.advance(5);
    }
}

TEST_F(DuziPreviewEditsTest, RemovingFromAnotherRingKeepsTheSelection)
{
    DuziPreviewEdits& e = make();
    // The selection has the same layer and seat numbers as the removed seat, only in another ring,
    // so comparing positions alone would clear it wrongly.
    view->selectSlot(DuziSlotIndex{0, 0});
    const Uuid other = services.controller.live.value().groups[1].id;
    e.remove(other, {0, 0});
    EXPECT_EQ(view->selectedSlot(), (DuziSlotIndex{0, 0}));
    EXPECT_EQ(services.controller.live.value().groups[1].layers[0].slots.size(), 2u);
}

TEST_F(DuziPreviewEditsTest, DroppedAppsFillTheSeatTheyFellOnAndThenFreeSeats)
{
    // Room for the dropped apps: the inner layer gets two empty seats.
    services.controller.editConfiguration([](DuziConfiguration& c) {
        // This edit goes straight to the controller and not through the history, so the drop below
        // is the only step on the undo stack.
        c.groups[0].layers[0].slots[2] = DuziAction::empty();
        c.groups[0].layers[0].slots[3] = DuziAction::empty();
    });
    DuziPreviewEdits& e = make();
    view->selectSlot(DuziSlotIndex{1, 1});
    // The first path replaces a0 on the seat it fell on; the other two take the free seats 2 and 3
    // in order. A title is the file name without its last extension, so "My Notes.app.desktop"
    // keeps its ".app" and "term" stays whole.
    e.dropApps({"/opt/Editor.desktop", "/usr/bin/term", "/home/u/My Notes.app.desktop"}, DuziSlotIndex{0, 0});
    EXPECT_EQ(titleAt({0, 0}), "Editor");
    EXPECT_EQ(action(ring(), {0, 0})->target, "/opt/Editor.desktop");
    EXPECT_EQ(action(ring(), {0, 0})->kind, DuziActionKind::app);
    EXPECT_EQ(action(ring(), {0, 0})->tintCustom, "#7AA2FF");
    EXPECT_EQ(titleAt({0, 2}), "term");
    EXPECT_EQ(titleAt({0, 3}), "My Notes.app");
    EXPECT_EQ(view->selectedSlot(), (DuziSlotIndex{0, 0}));
    EXPECT_EQ(history.undoStack.size(), 1u) << "one step for the whole drop";

    history.undo();
    view->selectSlot(DuziSlotIndex{1, 1});
    // The undo above brought a0 back and freed seats 2 and 3 again. Without a seat under the drop,
    // the app takes the first free one and the selection stays.
    e.dropApps({"/opt/Editor.desktop"}, std::nullopt);
    EXPECT_EQ(titleAt({0, 0}), "a0") << "beside the seats: nothing replaced";
    EXPECT_EQ(titleAt({0, 2}), "Editor");
    EXPECT_EQ(view->selectedSlot(), (DuziSlotIndex{1, 1}));
}

TEST_F(DuziPreviewEditsTest, TheToastStaysFourSecondsAfterTheLastRemovalAndItsUndoTakesBackOnlyThatRemoval)
{
    DuziPreviewEdits& e = make();
    e.remove(ringID, {0, 0});
    services.scheduler.advance(3);
    e.remove(ringID, {0, 0});
    // 6.5 seconds after the first removal but 3.5 after the second, so the toast is still up only
    // if the second removal restarted the wait. The next 0.6 makes 4.1.
    services.scheduler.advance(3.5);
    EXPECT_TRUE(toast.visible()) << "4 s from the second removal";
    services.scheduler.advance(0.6);
    EXPECT_FALSE(toast.visible());

    e.remove(ringID, {0, 0}); // two seats left: emptied
    ASSERT_EQ(ring().layers[0].slots.size(), 2u);
    ASSERT_FALSE(ring().layers[0].slots[0].isConfigured());
    toast.undoRemoval();
    EXPECT_FALSE(toast.visible());
    EXPECT_TRUE(ring().layers[0].slots[0].isConfigured()) << "that removal came back";
    EXPECT_EQ(ring().layers[0].slots.size(), 2u);
    // Three removals were recorded and the toast took back one.
    EXPECT_EQ(history.undoStack.size(), 2u) << "the two earlier removals stay done";
    services.scheduler.advance(5);
    EXPECT_FALSE(toast.visible());
}

TEST_F(DuziPreviewEditsTest, ANewerStepHidesTheToastSoItsUndoCannotRevertSomethingElse)
{
    DuziPreviewEdits& e = make();
    e.remove(ringID, {0, 0});
    ASSERT_TRUE(toast.visible());
    e.move({0, 0}, {0, 1}); // another recorded step
    EXPECT_FALSE(toast.visible());
    // A copy, since a reference would only compare the live ring with itself.
    const auto before = ring();
    toast.undoRemoval();
    EXPECT_EQ(ring(), before) << "nothing undone by a hidden toast";

    e.remove(ringID, {0, 0});
    ASSERT_TRUE(toast.visible());
    history.undo(); // undone elsewhere (Ctrl+Z)
    EXPECT_FALSE(toast.visible());
    const auto afterUndo = ring();
    // The stack now holds the first removal and the move on top of it; an undo passed on from here
    // would revert the move.
    toast.undoRemoval();
    EXPECT_EQ(ring(), afterUndo) << "the older move is not undone by the toast";
}

} // namespace
} // namespace vorn
