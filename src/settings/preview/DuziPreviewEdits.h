#pragma once
// What the editing gestures in the preview do to the rings: moving seats within the ring, within an
// open fan and across to it, removing a seat (a layer of two keeps its places, the seat is emptied),
// and dropping apps on a seat or beside the ring. Each is one undo step; the editor's selection
// follows (a move selects where the seat went, a removal clears a selection in the same layer, a drop
// on a seat selects it). The Qt host hands these to the ring view as its callbacks.

#include "base/Uuid.h"
#include "model/DuziSlotIndex.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DuziEditHistory;
class DuziRemovedToast;
class DuziRingEditingHost;
class DuziSettingsView;

class DuziPreviewEdits {
public:
    DuziPreviewEdits(DuziSettingsView& view, DuziRingEditingHost& host, DuziEditHistory& history,
                     DuziRemovedToast& toast);

    void move(DuziSlotIndex from, DuziSlotIndex to);
    void moveInFan(const Uuid& fanRing, DuziSlotIndex from, DuziSlotIndex to);
    bool moveAcross(DuziSlotIndex seat, const Uuid& fanRing, DuziSlotIndex fanSeat);
    void remove(const Uuid& ring, DuziSlotIndex seat);
    // Local paths of the dropped files; `seat` is where they fell, none beside the seats.
    void dropApps(std::vector<std::string> paths, std::optional<DuziSlotIndex> seat);

private:
    DuziSettingsView& view_;
    DuziRingEditingHost& host_;
    DuziEditHistory& history_;
    DuziRemovedToast& toast_;
};

} // namespace vorn
