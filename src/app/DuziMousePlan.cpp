/*
 * Flattens the mouse triggers of rings and apps into one ordered claim list, then walks it once,
 * so that the first claim of a physical button becomes a binding and later claims by other holders
 * become conflicts. Precedence lives solely in the order of the list, so reordering the loops in
 * claims changes who wins.
 */
#include "app/DuziMousePlan.h"

#include <unordered_map>

namespace vorn {

namespace {

bool isClaimable(const std::optional<std::int64_t>& button)
{
    return button && *button >= DuziMousePlan::firstClaimableButton && *button <= DuziMousePlan::lastClaimableButton;
}

void addPair(std::vector<DuziMouseClaim>& list, const DuziMouseOwner& owner, const std::optional<std::int64_t>& button,
             const std::optional<DuziHIDSignature>& device)
{
    // The standard button goes in before the device button, so when both mean one physical button
    // the standard form is the one bound.
    if (isClaimable(button)) list.push_back({owner, DuziMouseInput::standard(*button)});
    if (device) list.push_back({owner, DuziMouseInput::hid(*device)});
}

} // namespace

std::vector<DuziMouseClaim> DuziMousePlan::claims(const std::vector<DuziGroup>& rings, const DuziMouseClaimSources& sources)
{
    std::vector<DuziMouseClaim> list;
    for (auto ring = rings.rbegin(); ring != rings.rend(); ++ring)
        addPair(list, DuziMouseOwner::duzi(ring->id), ring->mouseButton, ring->hidButton);
    for (const auto& ring : rings)
        addPair(list, DuziMouseOwner::global(ring.id), ring.globalMouseButton, ring.globalHidButton);
    if (sources.frontAppButtonsCount)
        for (const auto& ring : rings)
            addPair(list, DuziMouseOwner::frontApp(ring.id), ring.appMouseButton, ring.appHidButton);
    for (const auto& app : sources.appButtons)
        addPair(list, DuziMouseOwner::app(app.bundleID), app.mouseButton, app.hidButton);
    if (sources.middleButtonStandIn) list.push_back({DuziMouseOwner::remap(), *sources.middleButtonStandIn});
    return list;
}

DuziMousePlan DuziMousePlan::make(const std::vector<DuziGroup>& rings, const DuziMouseClaimSources& sources)
{
    DuziMousePlan plan;
    std::unordered_map<DuziMouseInput, std::size_t> winnerAt; // physical button -> index in bindings
    std::unordered_map<std::size_t, std::vector<DuziMouseClaim>> losers; // by index in bindings
    for (auto& claim : claims(rings, sources)) {
        // The size is read before the push, so it is the index the new binding gets. Keying on the
        // physical form lets HID page 9 usage 4 and button 3 meet here, while the binding keeps
        // the input as claimed.
        const auto [found, isNew] = winnerAt.try_emplace(claim.input.physicalButton(), plan.bindings.size());
        if (isNew) {
            plan.bindings.push_back(std::move(claim));
        } else if (!(plan.bindings[found->second].owner == claim.owner)) {
            losers[found->second].push_back(std::move(claim));
        }
    }
    // Going by index puts the conflicts in binding order, which iterating the unordered map would
    // not.
    for (std::size_t index = 0; index < plan.bindings.size(); ++index) {
        const auto lost = losers.find(index);
        if (lost == losers.end()) continue;
        const auto& winner = plan.bindings[index];
        plan.conflicts.push_back({winner.input, winner, std::move(lost->second)});
    }
    return plan;
}

} // namespace vorn
