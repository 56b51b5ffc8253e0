#pragma once
// Looking up, replacing, removing and counting the slots of one ring, and resizing a layer. Positions
// are DuziSlotIndex values (layer and slot, both from 0); a position outside the ring finds nothing
// and changes nothing.

#include "model/DuziSlotIndex.h"
#include "model/DuziAction.h"
#include "model/DuziGroup.h"
#include "model/DuziLayer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

// Every slot position, layer by layer, slots in order within a layer.
std::vector<DuziSlotIndex> allSlots(const DuziGroup& group);

// The slot at the position; null when the layer or the slot is negative or past the end.
const DuziAction* action(const DuziGroup& group, DuziSlotIndex index);
DuziAction* action(DuziGroup& group, DuziSlotIndex index);

// The number of slots in the index's layer; none when that layer does not exist.
std::optional<std::size_t> slotCountInLayerOf(const DuziGroup& group, DuziSlotIndex index);

// Replaces the slot at the position. False, with nothing changed, when the position does not exist.
// A group slot is stored as given: the caller checks it with wouldLoop first.
bool setAction(DuziGroup& group, DuziAction slot, DuziSlotIndex index);

// Takes the slot out; later slots of the layer move down. False when the position does not exist or
// its layer holds 2 slots or fewer.
bool removeSlot(DuziGroup& group, DuziSlotIndex index);

// Brings the layer to the wanted count clamped to 2...12: placeholders are appended, or the slots
// from the count on are dropped; the first slots keep their places and identities.
void resize(DuziLayer& layer, std::int64_t wantedCount);

} // namespace vorn
