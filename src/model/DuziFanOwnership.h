#pragma once
// Which rings are fan rings. A ring of its own opens by itself: the first ring, a ring with a trigger
// of its own, or the top ring of a cluster that nothing of its own reaches. A fan ring opens only from
// group slots of other rings. The fan-owned set tells the two apart; it decides the count of rings of
// their own (at most 8) and which rings the ring row shows. Also here: the nesting test for a group
// slot, and the depth-first search for a loop of group slots.

#include "base/Uuid.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorn {

using DuziRingIDSet = std::unordered_set<Uuid>;

// Ring ids to rings; when two rings share an id, the later one is indexed. Holds pointers into the
// configuration it was made from, so it is valid only while that configuration is unchanged.
class DuziRingIndex {
public:
    explicit DuziRingIndex(const DuziConfiguration& configuration);
    const DuziGroup* find(const Uuid& id) const;
    bool contains(const Uuid& id) const { return find(id) != nullptr; }

private:
    std::unordered_map<Uuid, const DuziGroup*> rings_;
};

// hasShortcut, or any of the nine keystroke, mouse-button and device-button fields.
bool hasOwnTrigger(const DuziGroup& group);

// The ids the ring's group slots open, in layer and slot order, kept only when the index holds them;
// an id opened twice is listed twice. fanChildIDs leaves out the ring's own id, groupSlotTargets
// keeps it.
std::vector<Uuid> fanChildIDs(const DuziGroup& group, const DuziRingIndex& index);
std::vector<Uuid> groupSlotTargets(const DuziGroup& group, const DuziRingIndex& index);

// With resolvingOrphans the fan-owned set: every ring reached through group slots from a root (the
// first ring and the rings with a trigger), and below the top ring of each cluster no root reaches
// (the first ring of the cluster that no other ring of it opens, or its first ring when they open
// each other in a loop). Without, the strict set: only the rings a root reaches.
DuziRingIDSet fanOwnedDuziIDs(const DuziConfiguration& configuration, bool resolvingOrphans);
inline DuziRingIDSet fanOwnedIDs(const DuziConfiguration& configuration)
{
    return fanOwnedDuziIDs(configuration, true);
}
// The strict set when the given ids count as roots too.
DuziRingIDSet fanReachedIDs(const DuziConfiguration& configuration, const DuziRingIDSet& moreRoots);

bool isFanOwned(const DuziConfiguration& configuration, const DuziGroup& group);

// True when a group slot in `host` that opens `ring` would put the host inside its own fans: the host
// is the ring itself or can be reached from it through group slots. Ids without a ring lead nowhere.
bool wouldNest(const DuziConfiguration& configuration, const Uuid& ring, const Uuid& host);

enum class DuziFanSearchState { none, inProgress, done };
using DuziFanSearchStates = std::unordered_map<Uuid, DuziFanSearchState>;

// Depth-first search over group-slot targets from `from`: the id of a ring on a loop of group slots,
// or none. The states are shared across calls so that each ring is searched once; `from` should be
// the id of a ring in the index (any other id has no targets).
std::optional<Uuid> findFanCycle(const Uuid& from, DuziFanSearchStates& states, const DuziRingIndex& index);

} // namespace vorn
