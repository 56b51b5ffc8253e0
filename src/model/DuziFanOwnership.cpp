#include "model/DuziFanOwnership.h"

#include <set>

namespace vorn {

DuziRingIndex::DuziRingIndex(const DuziConfiguration& configuration)
{
    rings_.reserve(configuration.groups.size());
    for (const auto& group : configuration.groups) rings_[group.id] = &group;
}

const DuziGroup* DuziRingIndex::find(const Uuid& id) const
{
    const auto found = rings_.find(id);
    return found == rings_.end() ? nullptr : found->second;
}

bool hasOwnTrigger(const DuziGroup& group)
{
    return group.hasShortcut || group.keystroke || group.globalKeystroke || group.appKeystroke ||
           group.mouseButton || group.hidButton || group.appMouseButton || group.appHidButton ||
           group.globalMouseButton || group.globalHidButton;
}

namespace {

// Calls `visit` with the id each group slot of the ring opens, in layer and slot order.
template <class Visit>
void forEachOpenedID(const DuziGroup& group, Visit&& visit)
{
    for (const auto& layer : group.layers)
        for (const auto& slot : layer.slots)
            if (slot.kind == DuziActionKind::group && slot.groupID) visit(*slot.groupID);
}

// Calls `visit` with each fan child of the ring (opened, indexed, not the ring itself).
template <class Visit>
void forEachFanChild(const DuziGroup& group, const DuziRingIndex& index, Visit&& visit)
{
    forEachOpenedID(group, [&](const Uuid& id) {
        if (id != group.id && index.contains(id)) visit(id);
    });
}

// The walk from the ids on the stack: every fan child that is not a root joins the result, and is
// walked from when it is new.
void collectFanOwned(std::vector<Uuid>& stack, const DuziRingIDSet& roots, const DuziRingIndex& index,
                     DuziRingIDSet& result, const std::function<void(const Uuid&)>& reached = {})
{
    while (!stack.empty()) {
        const Uuid id = stack.back();
        stack.pop_back();
        const DuziGroup* ring = index.find(id);
        if (!ring) continue;
        forEachFanChild(*ring, index, [&](const Uuid& child) {
            if (roots.count(child)) return;
            if (result.insert(child).second) {
                stack.push_back(child);
                if (reached) reached(child);
            }
        });
    }
}

DuziRingIDSet rootsOf(const DuziConfiguration& configuration)
{
    DuziRingIDSet roots;
    for (std::size_t i = 0; i < configuration.groups.size(); ++i)
        if (i == 0 || hasOwnTrigger(configuration.groups[i])) roots.insert(configuration.groups[i].id);
    return roots;
}

// Makes tops of the clusters that no root reaches into roots, one at a time, and walks from each.
// "Targeted" means opened by a ring that is still unreached; a count per id of such openings keeps
// the choice of the next top cheap instead of a scan of every ring per cluster.
void resolveOrphans(const DuziConfiguration& configuration, const DuziRingIndex& index, DuziRingIDSet& roots,
                    DuziRingIDSet& result)
{
    const auto& groups = configuration.groups;
    const auto isReached = [&](const Uuid& id) { return roots.count(id) || result.count(id); };

    std::unordered_map<Uuid, std::vector<std::size_t>> positionsOf; // unreached rings by id
    std::unordered_map<Uuid, std::size_t> targetedBy;               // openings from unreached rings
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (isReached(groups[i].id)) continue;
        positionsOf[groups[i].id].push_back(i);
        forEachFanChild(groups[i], index, [&](const Uuid& child) { ++targetedBy[child]; });
    }
    if (positionsOf.empty()) return;

    std::set<std::size_t> untargeted; // unreached rings that no unreached ring opens, by position
    for (const auto& [id, positions] : positionsOf)
        if (!targetedBy.count(id))
            for (auto position : positions) untargeted.insert(position);

    const auto becameReached = [&](const Uuid& id) {
        const auto found = positionsOf.find(id);
        if (found == positionsOf.end()) return;
        for (auto position : found->second) {
            untargeted.erase(position);
            forEachFanChild(groups[position], index, [&](const Uuid& child) {
                auto count = targetedBy.find(child);
                if (count == targetedBy.end() || --count->second > 0) return;
                targetedBy.erase(count);
                if (isReached(child)) return;
                const auto childPositions = positionsOf.find(child);
                if (childPositions != positionsOf.end())
                    for (auto position : childPositions->second) untargeted.insert(position);
            });
        }
    };

    std::size_t firstUnreached = 0;
    std::vector<Uuid> stack;
    while (true) {
        while (firstUnreached < groups.size() && isReached(groups[firstUnreached].id)) ++firstUnreached;
        if (firstUnreached == groups.size()) break;
        const std::size_t chosen = untargeted.empty() ? firstUnreached : *untargeted.begin();
        const Uuid top = groups[chosen].id;
        roots.insert(top);
        becameReached(top);
        stack.assign(1, top);
        collectFanOwned(stack, roots, index, result, becameReached);
    }
}

} // namespace

std::vector<Uuid> fanChildIDs(const DuziGroup& group, const DuziRingIndex& index)
{
    std::vector<Uuid> children;
    forEachFanChild(group, index, [&](const Uuid& id) { children.push_back(id); });
    return children;
}

std::vector<Uuid> groupSlotTargets(const DuziGroup& group, const DuziRingIndex& index)
{
    std::vector<Uuid> targets;
    forEachOpenedID(group, [&](const Uuid& id) {
        if (index.contains(id)) targets.push_back(id);
    });
    return targets;
}

DuziRingIDSet fanOwnedDuziIDs(const DuziConfiguration& configuration, bool resolvingOrphans)
{
    const DuziRingIndex index(configuration);
    DuziRingIDSet roots = rootsOf(configuration);
    DuziRingIDSet result;
    std::vector<Uuid> stack(roots.begin(), roots.end());
    collectFanOwned(stack, roots, index, result);
    if (resolvingOrphans) resolveOrphans(configuration, index, roots, result);
    return result;
}

DuziRingIDSet fanReachedIDs(const DuziConfiguration& configuration, const DuziRingIDSet& moreRoots)
{
    const DuziRingIndex index(configuration);
    DuziRingIDSet roots = rootsOf(configuration);
    for (const auto& id : moreRoots)
        if (index.contains(id)) roots.insert(id);
    DuziRingIDSet result;
    std::vector<Uuid> stack(roots.begin(), roots.end());
    collectFanOwned(stack, roots, index, result);
    return result;
}

bool isFanOwned(const DuziConfiguration& configuration, const DuziGroup& group)
{
    return fanOwnedIDs(configuration).count(group.id) != 0;
}

bool wouldNest(const DuziConfiguration& configuration, const Uuid& ring, const Uuid& host)
{
    if (ring == host) return true;
    std::unordered_map<Uuid, const DuziGroup*> firstRing; // this test follows the first ring of an id
    firstRing.reserve(configuration.groups.size());
    for (const auto& group : configuration.groups) firstRing.emplace(group.id, &group);

    std::vector<Uuid> stack{ring};
    DuziRingIDSet visited;
    while (!stack.empty()) {
        const Uuid id = stack.back();
        stack.pop_back();
        if (id == host) return true;
        if (!visited.insert(id).second) continue;
        const auto found = firstRing.find(id);
        if (found == firstRing.end()) continue;
        forEachOpenedID(*found->second, [&](const Uuid& opened) { stack.push_back(opened); });
    }
    return false;
}

std::optional<Uuid> findFanCycle(const Uuid& from, DuziFanSearchStates& states, const DuziRingIndex& index)
{
    // Iterative so that a long chain of fans from a damaged or hostile file cannot exhaust the stack.
    const auto stateOf = [&](const Uuid& id) {
        const auto found = states.find(id);
        return found == states.end() ? DuziFanSearchState::none : found->second;
    };
    switch (stateOf(from)) {
    case DuziFanSearchState::done: return std::nullopt;
    case DuziFanSearchState::inProgress: return from;
    case DuziFanSearchState::none: break;
    }

    struct Frame {
        Uuid id;
        std::vector<Uuid> targets;
        std::size_t next = 0;
    };
    const auto frameFor = [&](const Uuid& id) {
        const DuziGroup* ring = index.find(id);
        return Frame{id, ring ? groupSlotTargets(*ring, index) : std::vector<Uuid>{}, 0};
    };

    states[from] = DuziFanSearchState::inProgress;
    std::vector<Frame> frames;
    frames.push_back(frameFor(from));
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next == top.targets.size()) {
            states[top.id] = DuziFanSearchState::done;
            frames.pop_back();
            continue;
        }
        const Uuid target = top.targets[top.next++];
        switch (stateOf(target)) {
        case DuziFanSearchState::done: continue;
        case DuziFanSearchState::inProgress: return target;
        case DuziFanSearchState::none: break;
        }
        states[target] = DuziFanSearchState::inProgress;
        frames.push_back(frameFor(target)); // `top` is not used after this
    }
    return std::nullopt;
}

} // namespace vorn
