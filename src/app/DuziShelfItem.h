#pragma once
// A slot that an edit removed, kept for the preview's "Removed" notice and its undo button.

#include "base/Uuid.h"
#include "model/DuziSlotIndex.h"
#include "model/DuziAction.h"

namespace vorn {

struct DuziShelfItem {
    Uuid id;               // new for every entry
    Uuid duziID;           // the ring the slot was removed from
    DuziSlotIndex seat;    // where it was in that ring before the edit
    DuziAction action;     // the removed slot, unchanged

    friend bool operator==(const DuziShelfItem&, const DuziShelfItem&) = default;
};

} // namespace vorn
