/*
 * Lets tests edit, undo and redo rings without the program's own history. An edit copies the
 * rings, runs on the controller and becomes a step if the rings differ afterwards. Undo and redo
 * move whole ring lists between two stacks and write them back through the controller, then
 * publish both depths for whoever shows them. The object refers to the controller and must not
 * outlive it.
 */
#pragma once
// The ring page's seams in memory: an undo history that records the rings before each edit that
// changed them (as the controller does), over the fake settings controller.

#include "SettingsTestServices.h"
#include "settings/preview/DuziEditHistory.h"
#include "settings/preview/DuziRingOperations.h"

#include <vector>

namespace vorn::test {

class RecordingHistory final : public DuziRingEditingHost, public DuziEditHistory {
public:
    explicit RecordingHistory(FakeSettingsController& controller) : controller_(controller) {}

    void editRingsWithUndo(const DuziSettingsController::Edit& edit) override
    {
        // A copy, since the edit changes the live rings in place of which it is later put back.
        // Only rings are compared, so an edit to another setting leaves no step.
        const std::vector<DuziGroup> before = controller_.live.value().groups;
        controller_.editConfiguration(edit);
        if (controller_.live.value().groups == before) return; // nothing changed: no step
        undoStack.push_back(before);
        // A new edit starts another future, so what was undone before can no longer be redone.
        redoStack.clear();
        undoDepth_.set(undoStack.size());
        redoDepth_.set(0);
    }
    std::optional<DuziEditedApp> editedApp() const override { return std::nullopt; }
    std::vector<DuziAction> appTools(const std::string&, const DuziGroup&) override { return {}; }
    std::optional<DuziGroup> addIndependentDuzi(DuziConfiguration& configuration) override
    {
        configuration.groups.push_back(ringNamed("New"));
        return configuration.groups.back();
    }

    Published<std::size_t>& undoDepth() override { return undoDepth_; }
    Published<std::size_t>& redoDepth() override { return redoDepth_; }
    void undo() override { step(undoStack, redoStack); }
    void redo() override { step(redoStack, undoStack); }

    std::vector<std::vector<DuziGroup>> undoStack, redoStack;

private:
    // Undo and redo are the same move with the stacks swapped. The current rings go onto the other
    // stack, then the last list is put back.
    void step(std::vector<std::vector<DuziGroup>>& from, std::vector<std::vector<DuziGroup>>& to)
    {
        if (from.empty()) return;
        to.push_back(controller_.live.value().groups);
        std::vector<DuziGroup> rings = from.back();
        from.pop_back();
        // Goes past editRingsWithUndo, which would record this as a new edit and empty the redo
        // stack.
        controller_.editConfiguration([&](DuziConfiguration& c) { c.groups = rings; });
        undoDepth_.set(undoStack.size());
        redoDepth_.set(redoStack.size());
    }

    FakeSettingsController& controller_;
    Published<std::size_t> undoDepth_{0};
    Published<std::size_t> redoDepth_{0};
};

} // namespace vorn::test
