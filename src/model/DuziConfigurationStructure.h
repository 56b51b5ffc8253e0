#pragma once
// The ring operations every editor and import uses: finding rings, counting rings of their own,
// moving and swapping slots within and across rings, placing new slots, adding rings (fan rings and
// rings of their own) and removing a ring with the fans that only it led to, plus the guards against
// loops of group slots.
//
// Every change works on the configuration it is given. A refused change leaves it exactly as it was
// and says so by its result (false, none or a count of what did not fit); wording a message is the
// caller's.

#include "base/Uuid.h"
#include "model/DuziSlotIndex.h"
#include "model/DuziActionKind.h"
#include "model/DuziConfiguration.h"
#include "model/DuziFanOwnership.h"
#include "model/DuziGroup.h"
#include "model/DuziStarterDesktop.h"
#include "model/DuziTint.h"
#include "base/FileChecks.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The first ring with the id; null when the id is none or no ring has it.
const DuziGroup* group(const DuziConfiguration& configuration, const std::optional<Uuid>& id);
DuziGroup* group(DuziConfiguration& configuration, const std::optional<Uuid>& id);
// The position of the first ring with the id in `groups`.
std::optional<std::size_t> indexOf(const DuziConfiguration& configuration, const Uuid& id);
// The first ring whose shortcutID() is the text.
const DuziGroup* groupForShortcutID(const DuziConfiguration& configuration, std::string_view shortcutID);

// The number of rings that are not fan rings.
std::size_t independentDuziCount(const DuziConfiguration& configuration);
// Fewer than 8 rings of their own and fewer than 1024 rings.
bool canAddIndependentDuzi(const DuziConfiguration& configuration);

// The rings of the ring row: every ring of its own in order, and the fan ring `keeping` in its place
// so that a fan ring being edited does not leave the row.
std::vector<DuziGroup> rowRings(const DuziConfiguration& configuration, const std::optional<Uuid>& keeping);

// True when a group slot in `owner` that opens `opening` would close a loop: they are the same ring,
// or `owner` can be reached from `opening` through group slots.
bool wouldLoop(const DuziConfiguration& configuration, const Uuid& owner, const Uuid& opening);
// A ring that lies on a loop of group slots (the first met, searching rings in order); none when the
// group slots form no loop.
std::optional<DuziGroup> duziInFanCycle(const DuziConfiguration& configuration);

// Swaps two slots of one ring whole (identity, kind, target, the ring a group slot opens…). False,
// with nothing changed, when the positions are equal, the ring is absent or a position has no slot.
bool swapSlots(DuziConfiguration& configuration, DuziSlotIndex first, DuziSlotIndex second, const Uuid& ring);
// Swaps slot A of ring P with slot B of ring Q; each slot keeps its identity and the ring it opens.
// Within one ring it is swapSlots and true. False when a ring or a slot is absent, or when a group
// slot would open a ring that contains its new ring (wouldNest).
bool swapSlotsAcross(DuziConfiguration& configuration, DuziSlotIndex a, const Uuid& p, DuziSlotIndex b,
                     const Uuid& q);

// Stores the slot in place of the first placeholder of the ring's first layer, appending one when the
// layer has none and fewer than 12 slots; a ring without layers first gets a layer of 2 placeholders.
// False when the ring is absent, the first layer is full, or the slot is a group slot whose ring
// would contain this ring.
bool place(DuziConfiguration& configuration, DuziAction slot, const Uuid& ring);
// A slot of the kind for each path, titled with the path's name, placed in order. The number of paths
// whose slot did not fit (0 when all did).
std::size_t addFiles(DuziConfiguration& configuration, const std::vector<std::string>& paths, DuziActionKind kind,
                     const Uuid& ring);

// Gives the ring a symbol the user chose. False when the ring is absent.
bool setSymbol(DuziConfiguration& configuration, std::string symbol, const Uuid& ring);

// Appends a ring without a trigger (6 placeholders) and returns it; it becomes a fan ring once a
// group slot opens it. None when the configuration has 1024 rings.
std::optional<DuziGroup> addFanDuzi(DuziConfiguration& configuration, std::string_view name, std::string symbol,
                                    DuziTint tint);
// The same ring, refused also when the configuration has 8 rings of their own.
std::optional<DuziGroup> addDuzi(DuziConfiguration& configuration, std::string_view name, std::string symbol,
                                 DuziTint tint);

// Adds a ring of its own with the next identity and its design, and returns it. When the identity is
// that of the main ring (position 1), the starter rings are put in front with the main ring first,
// so it may add more than one ring; there must be room for all of them; their apps and keys are the
// desktop's. None when refused.
std::optional<DuziGroup> addIndependentDuzi(DuziConfiguration& configuration, const FileChecks& files,
                                           const DuziStarterDesktop& desktop);

// Removes the ring, and with it every fan ring that could be reached only through it; group slots
// that opened a removed ring become placeholders. Rings of their own (and what they reach) stay.
// When the first ring goes, the next ring of its own becomes the first. The removed ids, the ring's
// first; none, with nothing changed, when no ring has the id.
std::optional<std::vector<Uuid>> removeDuzi(DuziConfiguration& configuration, const Uuid& id);

// Replaces every group slot that opens one of the ids with a new placeholder; the number replaced.
std::size_t clearGroupSlots(DuziConfiguration& configuration, const DuziRingIDSet& opening);

} // namespace vorn
