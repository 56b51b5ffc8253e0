/*
 * Carries out the preview's editing gestures on the configuration. Each method makes its whole
 * change inside a single editRingsWithUndo call, which is what keeps a gesture to one undo step,
 * and touches the view's selection only afterwards. Rings are passed by id and looked up inside
 * the edit, because the configuration to change is the one handed to the closure. The closures
 * capture locals by reference, so the host has to run them before it returns.
 */
#include "settings/preview/DuziPreviewEdits.h"

#include "base/Graphemes.h"
#include "model/DuziConfigurationStructure.h"
#include "model/DuziGroupSlots.h"
#include "model/DuziIdentity.h"
#include "model/DuziPathNames.h"
#include "settings/preview/DuziEditHistory.h"
#include "settings/preview/DuziRemovedToast.h"
#include "settings/preview/DuziRingOperations.h"
#include "settings/root/DuziSettingsView.h"

namespace vorn {

DuziPreviewEdits::DuziPreviewEdits(DuziSettingsView& view, DuziRingEditingHost& host, DuziEditHistory& history,
                                   DuziRemovedToast& toast)
    : view_(view), host_(host), history_(history), toast_(toast)
{
}

void DuziPreviewEdits::move(DuziSlotIndex from, DuziSlotIndex to)
{
    const Uuid ring = view_.selectedDuzi().id;
    host_.editRingsWithUndo([&](DuziConfiguration& c) { swapSlots(c, from, to, ring); });
    view_.selectSlot(to);
}

// Unlike move, this leaves the view's selection as it was, since the seats belong to the fan's
// ring and not necessarily to the selected one.
void DuziPreviewEdits::moveInFan(const Uuid& fanRing, DuziSlotIndex from, DuziSlotIndex to)
{
    host_.editRingsWithUndo([&](DuziConfiguration& c) { swapSlots(c, from, to, fanRing); });
}

// The result is what swapSlotsAcross reported, and it stays false if the edit never ran.
bool DuziPreviewEdits::moveAcross(DuziSlotIndex seat, const Uuid& fanRing, DuziSlotIndex fanSeat)
{
    const Uuid ring = view_.selectedDuzi().id;
    bool swapped = false;
    host_.editRingsWithUndo([&](DuziConfiguration& c) { swapped = swapSlotsAcross(c, seat, ring, fanSeat, fanRing); });
    return swapped;
}

void DuziPreviewEdits::remove(const Uuid& ringID, DuziSlotIndex seat)
{
    // Must be read before the edit: the toast is handed the depth from before the removal, and a
    // later reading would already include the new step.
    const std::size_t depthBefore = history_.undoDepth().value();
    host_.editRingsWithUndo([&](DuziConfiguration& c) {
        DuziGroup* ring = group(c, ringID);
        if (!ring) return;
        // A layer keeps at least two seats: the seat is emptied instead. A seat that does not
        // exist is left alone; writing an empty seat there would grow nothing but confusion.
        if (!removeSlot(*ring, seat)) setAction(*ring, DuziAction::empty(), seat);
    });
    toast_.removalRan(depthBefore);
    const std::optional<DuziSlotIndex> selected = view_.selectedSlot();
    // A removal can shift the seats of its layer, so a selection kept there could point at a
    // different seat. Selections in other layers, or made while another ring is shown, are left
    // alone.
    if (ringID == view_.selectedDuzi().id && selected && selected->layer == seat.layer) view_.selectSlot(std::nullopt);
}

void DuziPreviewEdits::dropApps(std::vector<std::string> paths, std::optional<DuziSlotIndex> seat)
{
    const Uuid ringID = view_.selectedDuzi().id;
    host_.editRingsWithUndo([&](DuziConfiguration& c) {
        // Index of the first path that goes to addFiles. With three paths dropped on a seat, the
        // first fills the seat and the other two are added; beside the seats, all three are added.
        std::size_t first = 0;
        if (seat && !paths.empty()) {
            first = 1;
            if (DuziGroup* ring = group(c, ringID)) {
                DuziAction slot;
                slot.id = Uuid::random();
                // The name is cut by graphemes and not by bytes, so a long one cannot end in the
                // middle of a character.
                slot.title = graphemePrefix(pathNameWithoutExtension(paths.front()), DuziIdentity::longestName);
                slot.icon = DuziIcon::file(paths.front());
                slot.kind = DuziActionKind::app;
                slot.target = paths.front();
                setAction(*ring, std::move(slot), *seat);
            }
        }
        if (paths.size() > first)
            addFiles(c, std::vector<std::string>(paths.begin() + static_cast<std::ptrdiff_t>(first), paths.end()),
                     DuziActionKind::app, ringID);
    });
    if (seat) view_.selectSlot(seat);
}

} // namespace vorn
