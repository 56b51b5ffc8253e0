#include "apprings/DuziAppRingSetEdits.h"

#include <algorithm>

namespace vorn {

void setAppEnabled(DuziAppProfileSet& set, bool enabled, std::string_view bundleID)
{
    if (bundleID.empty()) return;
    std::erase(set.disabledApps, std::string(bundleID));
    if (!enabled) set.disabledApps.emplace_back(bundleID);
}

bool setAppButtons(DuziAppProfileSet& set, std::string_view bundleID, std::optional<std::int64_t> mouseButton,
                   const std::optional<DuziHIDSignature>& hidButton)
{
    const auto own = std::find_if(set.assignments.begin(), set.assignments.end(),
                                  [&](const DuziAppAssignment& a) { return a.bundleID == bundleID; });
    if (own == set.assignments.end()) return false;
    for (auto& assignment : set.assignments) {
        if (mouseButton && assignment.mouseButton == mouseButton) assignment.mouseButton.reset();
        if (hidButton && assignment.hidButton == hidButton) assignment.hidButton.reset();
    }
    own->mouseButton = mouseButton;
    own->hidButton = hidButton;
    return true;
}

bool containsAssignment(std::string_view bundleID, const std::vector<DuziAppAssignment>& assignments)
{
    return std::any_of(assignments.begin(), assignments.end(),
                       [&](const DuziAppAssignment& a) { return a.bundleID == bundleID; });
}

DuziGroup droppingEmptyLayers(const DuziGroup& ring)
{
    std::vector<DuziLayer> used;
    for (const auto& layer : ring.layers)
        if (std::any_of(layer.slots.begin(), layer.slots.end(), [](const DuziAction& slot) { return slot.isConfigured(); }))
            used.push_back(layer);
    if (used.empty() || used.size() == ring.layers.size()) return ring;
    DuziGroup result = ring;
    result.layers = std::move(used);
    return result;
}

void compactRings(DuziAppProfileSet& set)
{
    for (auto& profile : set.profiles) {
        if (profile.configuration.groups.empty()) continue;
        DuziGroup& first = profile.configuration.groups.front();
        DuziGroup compacted = droppingEmptyLayers(first);
        if (!(compacted == first)) first = std::move(compacted);
    }
}

} // namespace vorn
