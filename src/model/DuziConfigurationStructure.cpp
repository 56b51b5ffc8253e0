/*
 * Finds, counts, adds, swaps and removes rings and slots directly in the configuration's vector of
 * rings. A change that can be refused first resolves its ring and slots, then tests limits and
 * loops, and only then writes; the addition of a main ring instead builds a copy and assigns it at
 * the end. Which rings are fan rings is not stored but worked out through fanOwnedIDs whenever it
 * is needed, so editing a group slot can change the number of rings of their own. Pointers from
 * the lookups lead into the vector and hold only until rings are added, removed or moved.
 */
#include "model/DuziConfigurationStructure.h"

#include "base/Graphemes.h"
#include "model/DuziBrand.h"
#include "model/DuziBuiltInRings.h"
#include "model/DuziGroupSlots.h"
#include "model/DuziIdentity.h"
#include "model/DuziLimits.h"
#include "model/DuziPathNames.h"

#include <algorithm>

namespace vorn {

const DuziGroup* group(const DuziConfiguration& configuration, const std::optional<Uuid>& id)
{
    if (!id) return nullptr;
    const auto found = std::find_if(configuration.groups.begin(), configuration.groups.end(),
                                    [&](const DuziGroup& ring) { return ring.id == *id; });
    return found == configuration.groups.end() ? nullptr : &*found;
}

DuziGroup* group(DuziConfiguration& configuration, const std::optional<Uuid>& id)
{
    // The cast is valid because the configuration passed in is not const, so the ring found in it
    // is not const either.
    return const_cast<DuziGroup*>(group(static_cast<const DuziConfiguration&>(configuration), id));
}

std::optional<std::size_t> indexOf(const DuziConfiguration& configuration, const Uuid& id)
{
    for (std::size_t i = 0; i < configuration.groups.size(); ++i)
        if (configuration.groups[i].id == id) return i;
    return std::nullopt;
}

const DuziGroup* groupForShortcutID(const DuziConfiguration& configuration, std::string_view shortcutID)
{
    for (const auto& ring : configuration.groups)
        if (ring.shortcutID() == shortcutID) return &ring;
    return nullptr;
}

std::size_t independentDuziCount(const DuziConfiguration& configuration)
{
    // Counted by ring, as the ring row shows them: each ring whose id is not fan-owned.
    const auto fanOwned = fanOwnedIDs(configuration);
    return static_cast<std::size_t>(std::count_if(configuration.groups.begin(), configuration.groups.end(),
                                                  [&](const DuziGroup& ring) { return !fanOwned.count(ring.id); }));
}

// Both limits are needed: fan rings use up entries without counting as rings of their own, so a
// configuration can be full in total with few of the latter.
bool canAddIndependentDuzi(const DuziConfiguration& configuration)
{
    return configuration.groups.size() < DuziLimits::maximumEntries &&
           independentDuziCount(configuration) < DuziLimits::maximumGroups;
}

// Returns copies, so changes to the row do not reach the configuration.
std::vector<DuziGroup> rowRings(const DuziConfiguration& configuration, const std::optional<Uuid>& keeping)
{
    const auto fanOwned = fanOwnedIDs(configuration);
    std::vector<DuziGroup> row;
    for (const auto& ring : configuration.groups)
        if (!fanOwned.count(ring.id) || (keeping && ring.id == *keeping)) row.push_back(ring);
    return row;
}

namespace {

std::unordered_map<Uuid, const DuziGroup*> firstRings(const DuziConfiguration& configuration)
{
    std::unordered_map<Uuid, const DuziGroup*> rings;
    rings.reserve(configuration.groups.size());
    // emplace leaves an existing entry alone, so with duplicate ids the first ring wins, as it
    // does in group(). The pointers need the configuration to stay unchanged while the map is in
    // use.
    for (const auto& ring : configuration.groups) rings.emplace(ring.id, &ring);
    return rings;
}

// A group slot with no ring chosen opens nothing, so it can never be part of a loop. Callers rely
// on this test before they dereference groupID.
bool opensRing(const DuziAction& slot) { return slot.kind == DuziActionKind::group && slot.groupID.has_value(); }

DuziGroup newRing(std::string_view name, std::string symbol, DuziTint tint)
{
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = cappedRingName(name);
    ring.symbol = std::move(symbol);
    ring.tint = tint;
    ring.layers.push_back(DuziLayer::empty(6));
    ring.hasShortcut = false;
    return ring;
}

} // namespace

// Depth-first search from the ring to be opened, looking for the owner. If B opens C and C opens
// A, then asking whether A may open B takes B from the stack, pushes C, and finds A in a slot of
// C: true.
bool wouldLoop(const DuziConfiguration& configuration, const Uuid& owner, const Uuid& opening)
{
    if (owner == opening) return true;
    const auto rings = firstRings(configuration);
    std::vector<Uuid> stack{opening};
    DuziRingIDSet visited{opening};
    while (!stack.empty()) {
        const Uuid id = stack.back();
        stack.pop_back();
        const auto found = rings.find(id);
        // A slot may name a ring that is not in the configuration; such an id is a dead end, not
        // an error.
        if (found == rings.end()) continue;
        for (const auto& layer : found->second->layers)
            for (const auto& slot : layer.slots) {
                if (!opensRing(slot)) continue;
                if (*slot.groupID == owner) return true;
                // Pushing an id only on its first visit keeps the search finite even when the
                // configuration already holds a loop that does not include the owner.
                if (visited.insert(*slot.groupID).second) stack.push_back(*slot.groupID);
            }
    }
    return false;
}

std::optional<DuziGroup> duziInFanCycle(const DuziConfiguration& configuration)
{
    const DuziRingIndex index(configuration);
    // The same states and index are handed to the search from each ring, so both must outlive the
    // whole loop.
    DuziFanSearchStates states;
    for (const auto& ring : configuration.groups)
        if (const auto onLoop = findFanCycle(ring.id, states, index))
            if (const DuziGroup* found = group(configuration, *onLoop)) return *found;
    return std::nullopt;
}

bool swapSlots(DuziConfiguration& configuration, DuziSlotIndex first, DuziSlotIndex second, const Uuid& ringID)
{
    if (first == second) return false;
    DuziGroup* ring = group(configuration, ringID);
    if (!ring) return false;
    DuziAction* a = action(*ring, first);
    DuziAction* b = action(*ring, second);
    if (!a || !b) return false;
    // The pointers are still valid here because nothing has resized a layer since they were taken.
    std::swap(*a, *b);
    return true;
}

bool swapSlotsAcross(DuziConfiguration& configuration, DuziSlotIndex a, const Uuid& p, DuziSlotIndex b, const Uuid& q)
{
    if (p == q) {
        swapSlots(configuration, a, b, p);
        return true;
    }
    DuziGroup* ringP = group(configuration, p);
    DuziGroup* ringQ = group(configuration, q);
    if (!ringP || !ringQ) return false;
    DuziAction* slotA = action(*ringP, a);
    DuziAction* slotB = action(*ringQ, b);
    if (!slotA || !slotB) return false;
    // Tested on the configuration before the swap; in one without loops that is enough, since a new
    // loop would need a path that already existed before.
    if (opensRing(*slotA) && wouldNest(configuration, *slotA->groupID, q)) return false;
    // Each slot is tested against the ring it moves into: slot A against Q, slot B against P. Both
    // tests come before the swap, so a refusal of the second leaves the first slot in place too.
    if (opensRing(*slotB) && wouldNest(configuration, *slotB->groupID, p)) return false;
    std::swap(*slotA, *slotB);
    return true;
}

bool place(DuziConfiguration& configuration, DuziAction slot, const Uuid& ringID)
{
    DuziGroup* ring = group(configuration, ringID);
    if (!ring) return false;
    // A group slot that opens a ring containing this one would make a loop the import refuses.
    if (opensRing(slot) && wouldNest(configuration, *slot.groupID, ringID)) return false;
    auto* firstLayer = ring->layers.empty() ? nullptr : &ring->layers.front();
    std::vector<DuziAction>* slots = firstLayer ? &firstLayer->slots : nullptr;
    if (slots) {
        const auto isEmpty = [](const DuziAction& s) { return s.kind == DuziActionKind::empty; };
        // Fullness is tested before anything is written. With 12 filled slots the call is refused;
        // with 5 filled ones it goes on and appends a sixth.
        if (std::none_of(slots->begin(), slots->end(), isEmpty) && slots->size() >= DuziLimits::maximumSlots)
            return false;
    } else {
        // The new layer consists of placeholders, so the search below finds its first one and
        // nothing has to be appended.
        ring->layers.push_back(DuziLayer::empty(DuziLimits::minimumSlots));
        slots = &ring->layers.front().slots;
    }
    auto target = std::find_if(slots->begin(), slots->end(),
                               [](const DuziAction& s) { return s.kind == DuziActionKind::empty; });
    if (target == slots->end()) {
        slots->push_back(DuziAction::empty());
        // Appending may move the slots in memory, so the old iterator is unusable and the position
        // is taken afresh from the end.
        target = slots->end() - 1;
    }
    *target = std::move(slot);
    return true;
}

// Goes on after a refusal instead of stopping, so the count covers each path that was left out.
// Four paths for a first layer of 9 filled slots fill it up to 12 and give 1; an absent ring gives
// the number of paths.
std::size_t addFiles(DuziConfiguration& configuration, const std::vector<std::string>& paths, DuziActionKind kind,
                     const Uuid& ring)
{
    std::size_t leftOut = 0;
    for (const auto& path : paths) {
        DuziAction slot;
        slot.id = Uuid::random();
        // A file name can be longer than the longest title an import takes; cut so it exports cleanly.
        slot.title = graphemePrefix(pathNameWithoutExtension(path), DuziIdentity::longestName);
        slot.icon = DuziIcon::file(path);
        slot.kind = kind;
        slot.target = path;
        if (!place(configuration, std::move(slot), ring)) ++leftOut;
    }
    return leftOut;
}

bool setSymbol(DuziConfiguration& configuration, std::string symbol, const Uuid& ringID)
{
    DuziGroup* ring = group(configuration, ringID);
    if (!ring) return false;
    ring->symbol = std::move(symbol);
    // Set along with the symbol so that a symbol picked by the user can be told from one that was
    // assigned.
    ring->symbolIsUserChosen = true;
    return true;
}

std::optional<DuziGroup> addFanDuzi(DuziConfiguration& configuration, std::string_view name, std::string symbol,
                                    DuziTint tint)
{
    // Only the total is tested, because a fan ring does not use up one of the places for rings of
    // their own. Until a group slot opens it, though, the new ring counts as one.
    if (configuration.groups.size() >= DuziLimits::maximumEntries) return std::nullopt;
    configuration.groups.push_back(newRing(name, std::move(symbol), tint));
    // A copy: editing the returned ring does not change the stored one, which has to be looked up
    // by its id.
    return configuration.groups.back();
}

std::optional<DuziGroup> addDuzi(DuziConfiguration& configuration, std::string_view name, std::string symbol,
                                 DuziTint tint)
{
    if (!canAddIndependentDuzi(configuration)) return std::nullopt;
    return addFanDuzi(configuration, name, std::move(symbol), tint);
}

std::optional<DuziGroup> addIndependentDuzi(DuziConfiguration& configuration, const FileChecks& files,
                                           const DuziStarterDesktop& desktop)
{
    if (!canAddIndependentDuzi(configuration)) return std::nullopt;

    const auto fanOwned = fanOwnedIDs(configuration);
    // Also true for a configuration without rings, so an empty one gets the main identity just
    // like one that holds fan rings only.
    const bool onlyFans = std::all_of(configuration.groups.begin(), configuration.groups.end(),
                                      [&](const DuziGroup& ring) { return fanOwned.count(ring.id) != 0; });
    const NewDuziIdentity identity =
        onlyFans ? NewDuziIdentity{1, cappedRingName(DuziBrand::name), std::string(DuziIdentity::originalSymbol),
                                   DuziThemeKind::original}
                 : freshDuziIdentity(configuration);
    // Derived from the global appearance, so the new ring starts from the user's settings with its
    // design switched; the global appearance itself stays as it is.
    DuziAppearance appearance = configuration.appearance.switchingDesign(identity.design);

    if (identity.position != 1) {
        DuziGroup ring = newRing(identity.name, identity.symbol, DuziTint::white);
        ring.identityPosition = identity.position;
        ring.appearanceOverride = std::move(appearance);
        ring.hasShortcut = true; // counts as a ring of its own before it has a trigger
        configuration.groups.push_back(std::move(ring));
        return configuration.groups.back();
    }

    // A new main ring brings the starter rings with it; all of them must fit.
    DuziConfiguration starter = DuziBuiltInRings::starter(files, desktop);
    if (configuration.groups.size() + starter.groups.size() > DuziLimits::maximumEntries) return std::nullopt;
    // A reference into the starter's rings, so all edits to the main ring must come before those
    // rings are moved out below.
    DuziGroup& main = starter.groups.front();
    main.name = identity.name;
    main.symbol = std::string(DuziIdentity::originalSymbol);
    main.identityPosition = 1;
    // Looks at all three keystroke fields of each existing ring. One match is enough to leave the
    // new main ring without a keystroke, so that two rings do not answer to the default shortcut.
    const bool shortcutTaken = std::any_of(configuration.groups.begin(), configuration.groups.end(), [](const DuziGroup& ring) {
        const auto is = [](const std::optional<DuziKeystroke>& k) { return k && *k == DuziBuiltInRings::defaultShortcut; };
        return is(ring.keystroke) || is(ring.globalKeystroke) || is(ring.appKeystroke);
    });
    main.keystroke = shortcutTaken ? std::nullopt : std::optional<DuziKeystroke>(DuziBuiltInRings::defaultShortcut);
    main.appearanceOverride = std::move(appearance);

    // The rings go into a copy because the limit can only be tested once they are in place;
    // returning none then leaves the caller's configuration untouched.
    DuziConfiguration result = configuration;
    result.groups.insert(result.groups.begin(), std::make_move_iterator(starter.groups.begin()),
                         std::make_move_iterator(starter.groups.end()));
    // The old first ring stops being a root here; make sure that cannot push the count past the limit.
    if (independentDuziCount(result) > DuziLimits::maximumGroups) return std::nullopt;
    configuration = std::move(result);
    return configuration.groups.front();
}

std::size_t clearGroupSlots(DuziConfiguration& configuration, const DuziRingIDSet& opening)
{
    if (opening.empty()) return 0;
    std::size_t cleared = 0;
    for (auto& ring : configuration.groups)
        for (auto& layer : ring.layers)
            for (auto& slot : layer.slots)
                if (slot.kind == DuziActionKind::group && slot.groupID && opening.count(*slot.groupID)) {
                    // Replaces the slot in place instead of erasing it, so the layer keeps its
                    // number of slots and the other slots keep their positions.
                    slot = DuziAction::empty();
                    ++cleared;
                }
    return cleared;
}

std::optional<std::vector<Uuid>> removeDuzi(DuziConfiguration& configuration, const Uuid& id)
{
    const auto position = indexOf(configuration, id);
    if (!position) return std::nullopt;

    // Must be taken before the ring is erased: afterwards its slots are gone, and the fans that
    // only it opened would look like rings of their own.
    const DuziRingIDSet before = fanOwnedIDs(configuration);
    // Rings of their own before the removal keep everything they reach; only what the removed ring
    // alone led to goes. (Orphan clusters count: their top ring is a ring of its own.)
    DuziRingIDSet ownBefore;
    for (const auto& ring : configuration.groups)
        if (ring.id != id && !before.count(ring.id)) ownBefore.insert(ring.id);

    auto& groups = configuration.groups;
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(*position));
    const auto nextOwn = std::find_if(groups.begin(), groups.end(),
                                      [&](const DuziGroup& ring) { return !before.count(ring.id); });
    // Moves that ring to the front and keeps the order of the others: F, G, B with fan rings F and
    // G becomes B, F, G. When a ring of its own already leads, nothing moves.
    if (nextOwn != groups.end()) std::rotate(groups.begin(), nextOwn, nextOwn + 1);
    clearGroupSlots(configuration, DuziRingIDSet{id});

    // Computed after the removal, starting from the surviving rings of their own, so it no longer
    // contains what only the removed ring led to.
    const DuziRingIDSet after = fanReachedIDs(configuration, ownBefore);
    std::vector<Uuid> removed{id};
    DuziRingIDSet cascade;
    for (const auto& ring : groups)
        if (before.count(ring.id) && !after.count(ring.id) && !ownBefore.count(ring.id) && cascade.insert(ring.id).second)
            removed.push_back(ring.id);
    if (!cascade.empty()) {
        // Erased in one step after the loop, since erasing while iterating over the rings would
        // invalidate the iteration.
        std::erase_if(groups, [&](const DuziGroup& ring) { return cascade.count(ring.id) != 0; });
        clearGroupSlots(configuration, cascade);
    }
    return removed;
}

} // namespace vorn
