#pragma once
// The settings preview's editing gestures and their layers: the view follows the pointer itself (the
// hovered seat, fan item and hub, and which group seat keeps its fan open), a press that moves more
// than 8 points drags a slot onto another seat (a swap), onto a group seat (its fan opens after 0.4 s
// of rest) or out of the ring (removed); a shorter press is a click. Desktop entries dropped from a
// file manager become app slots. Also the remove buttons of the hovered seat and fan item, the ghost
// of the dragged slot and the remove badge at the pointer.
//
// Points are in the view's "duzi" space. Every handler first checks `isPreview` and the callback it
// needs; the live ring has none of this. A committed move settles for 0.26 s before its callback runs;
// it edits only if the view still shows the ring it was made on, and it clears the drag only if no
// newer drag has begun since.

#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziPreviewEditing {
    static void previewHoverChanged(DuziViewState& state, std::optional<Vec2> point);
    static void dragChanged(DuziViewState& state, Vec2 start, Vec2 location);
    static void dragEnded(DuziViewState& state, Vec2 start, Vec2 location);
    // Local file paths dropped at a point, in drop order. Refused (false) without `onDropApps` or
    // outside a preview; the desktop entries among them reach `onDropApps` on the next turn.
    static bool dropApps(DuziViewState& state, const std::vector<std::string>& paths, Vec2 point);

    static std::optional<Layer> seatRemoveButton(const DuziViewContext& context);
    static std::optional<Layer> fanItemRemoveButton(const DuziViewContext& context);
    static std::optional<Layer> dragGhost(const DuziViewContext& context);
    static std::optional<Layer> dragRemoveBadge(const DuziViewContext& context);

    // Whether releasing a dragged slot at `point` removes it.
    static bool isOutside(const DuziViewContext& context, Vec2 point);
    // Whether `point` lies on the fan the preview shows open (its items, gaps, or Solaris moons).
    static bool isOverOpenFan(const DuziViewContext& context, Vec2 point);
    // The fan item or ring seat under a point (fan item first).
    static std::optional<DuziSlotIndex> slotUnder(const DuziViewContext& context, Vec2 point);
    // The stored slot (layer 0 of the fan's ring) that fan item `item` shows: empty slots are skipped.
    static std::optional<DuziSlotIndex> fanSlotIndex(const DuziGroup& fanRing, std::int64_t item);
    // Removes a ring seat or fan item through `onRemove`.
    static void removeSeat(const DuziViewContext& context, DuziSlotIndex seat);
    // The seat whose remove button lies under `point`, if a button is shown there.
    static std::optional<DuziSlotIndex> removeButtonAt(const DuziViewContext& context, Vec2 point);
    // The help text of what lies under the pointer ("Remove from the ring" over a remove button).
    static std::string helpAt(DuziViewState& state, Vec2 point);
    // Ends every drag state.
    static void resetDrag(DuziViewState& state);
    // Whether a path names a desktop entry (extension exactly "desktop").
    static bool isDesktopEntry(const std::string& path);
};

} // namespace vorn
