/*
 * Builds the configuration an app ring runs and is edited with by laying its rings over the main
 * settings, and takes an edited one back into the profile set. Both directions share
 * runConfiguration, so an edit is judged against exactly what the profile opened with.
 */
#include "apprings/DuziRunConfiguration.h"

#include <algorithm>
#include <unordered_set>

namespace vorn {

bool sharesDuziIDs(const DuziConfiguration& appRing, const DuziConfiguration& main)
{
    std::unordered_set<Uuid> mainIDs;
    for (const auto& ring : main.groups) mainIDs.insert(ring.id);
    return std::any_of(appRing.groups.begin(), appRing.groups.end(),
                       [&](const DuziGroup& ring) { return mainIDs.contains(ring.id); });
}

DuziConfiguration runConfiguration(const DuziConfiguration& appRing, const DuziConfiguration& main)
{
    DuziConfiguration result = main;
    result.groups = appRing.groups;
    if (main.groups.empty()) return result;
    const bool byID = sharesDuziIDs(appRing, main);
    for (std::size_t i = 0; i < result.groups.size(); ++i) {
        // With 2 main rings, app rings 0, 1 and 2 take the looks of main rings 0, 1 and 1. The
        // early return for no main rings keeps the subtraction from wrapping. This position also
        // serves a ring whose id has no match.
        const DuziGroup* picked = &main.groups[std::min(i, main.groups.size() - 1)];
        if (byID) {
            const auto same = std::find_if(main.groups.begin(), main.groups.end(),
                                           [&](const DuziGroup& ring) { return ring.id == result.groups[i].id; });
            if (same != main.groups.end()) picked = &*same;
        }
        result.groups[i].appearanceOverride = picked->appearanceOverride;
    }
    return result;
}

DuziAppProfileSet storeEditedConfiguration(const DuziAppProfileSet& set, const DuziConfiguration& edited,
                                           const Uuid& profileID, const DuziConfiguration& main)
{
    const DuziAppProfile* profile = set.profileByID(profileID);
    // The stored configuration can differ from the opened one in main settings and looks, so
    // comparing with it here would store a profile nobody edited.
    if (!profile || edited == runConfiguration(profile->configuration, main)) return set;
    DuziAppProfileSet result = set;
    DuziAppProfile* stored = result.profileByID(profileID);
    // Must run before the assignment below, which overwrites the old value it compares with.
    if (!(stored->configuration == edited)) stored->isCustomised = true;
    stored->configuration = edited;
    return result;
}

std::vector<std::int64_t> duziLayout(const DuziConfiguration& configuration)
{
    if (configuration.groups.empty()) return {8};
    std::vector<std::int64_t> layout;
    for (const auto& layer : configuration.groups.front().layers)
        layout.push_back(static_cast<std::int64_t>(layer.slots.size()));
    if (layout.empty()) return {8};
    return layout;
}

} // namespace vorn
