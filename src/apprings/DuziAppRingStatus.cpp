#include "apprings/DuziAppRingStatus.h"

#include "apprings/DuziAppRingChoice.h"
#include "apprings/DuziRunConfiguration.h"
#include "model/DuziConfigurationCheck.h"

#include <algorithm>

namespace vorn {

namespace {

using Kind = DuziAppDuziStatus::Kind;

// The app ring's configuration as it would open, once every ring carries an explicit look.
DuziConfiguration dressedRunConfiguration(const DuziAppProfile& profile, const DuziConfiguration& main)
{
    auto configuration = runConfiguration(profile.configuration, main);
    inheritAppearanceOverrides(configuration);
    return configuration;
}

} // namespace

DuziAppDuziStatus appDuziStatus(const DuziAppProfileSet& set, const std::optional<std::string>& bundleID,
                                const DuziGroup& ring, const DuziConfiguration& main)
{
    if (!bundleID) return {Kind::noApp, {}, {}};
    if (!set.isEnabled) return {Kind::appRingsOff, {}, {}};
    if (std::find(set.disabledApps.begin(), set.disabledApps.end(), *bundleID) != set.disabledApps.end())
        return {Kind::appSwitchedOff, {}, {}};
    const auto assignment = std::find_if(set.assignments.begin(), set.assignments.end(),
                                         [&](const DuziAppAssignment& a) { return a.bundleID == *bundleID; });
    if (assignment == set.assignments.end()) return {Kind::noAssignment, {}, {}};
    const DuziAppProfile* profile = set.profileByID(assignment->profileID);
    if (!profile) return {Kind::profileMissing, {}, {}};
    if (profile->configuration.groups.empty()) return {Kind::profileEmpty, {}, {}};
    const auto configuration = dressedRunConfiguration(*profile, main);
    // An app ring may hold more rings of their own than the main rings.
    if (auto problem = validationMessage(configuration, false)) return {Kind::invalid, {}, std::move(*problem)};
    return {Kind::ready, effectiveDuzi(ring, configuration, main), {}};
}

std::optional<std::pair<DuziGroup, DuziConfiguration>> appDuziStatusForOpen(const DuziAppProfileSet& set,
                                                                            const std::optional<std::string>& bundleID,
                                                                            const DuziGroup& ring,
                                                                            const DuziConfiguration& main)
{
    auto status = appDuziStatus(set, bundleID, ring, main);
    if (status.kind != Kind::ready) return std::nullopt;
    return std::move(status.opens);
}

std::string openOutcome(const DuziAppProfileSet& set, const std::optional<std::string>& bundleID,
                        const DuziGroup& ring, const DuziConfiguration& main)
{
    const auto status = appDuziStatus(set, bundleID, ring, main);
    switch (status.kind) {
    case Kind::ready: return "ready";
    case Kind::noApp: return "no-app";
    case Kind::appRingsOff: return "app-rings-off";
    case Kind::appSwitchedOff: return "app-switched-off";
    case Kind::noAssignment: return "no-assignment";
    case Kind::profileMissing: return "profile-missing";
    case Kind::profileEmpty: return "profile-empty";
    case Kind::invalid: break;
    }
    std::optional<std::string> code;
    if (const auto* profile = set.profileForApp(bundleID))
        code = validationIssue(dressedRunConfiguration(*profile, main), false);
    return "duzi-invalid:" + code.value_or("unclassified");
}

} // namespace vorn
