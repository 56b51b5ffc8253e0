#include "settings/preview/DuziAppSwitcher.h"

#include "settings/root/DuziSettingsController.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vorn {

DuziAppSwitcher::DuziAppSwitcher(DuziSettingsController& controller, DuziSwitcherHost& host)
    : controller_(controller), host_(host)
{
    // The stamp it holds now is an opening from before the strip; only later ones are followed.
    openWatch_ = host_.duziOpenStamp().subscribe([this](std::uint64_t) { duziOpened(); });
}

std::vector<DuziAppAssignment> DuziAppSwitcher::appEntries() const
{
    // Worked out on every change the strip sees, over as many app rings as a user keeps: every
    // lookup below is hashed once rather than searched per entry.
    const DuziAppProfileSet& set = host_.appProfiles();
    std::unordered_set<Uuid> existing;
    existing.reserve(set.profiles.size());
    for (const DuziAppProfile& profile : set.profiles) existing.insert(profile.id);
    const std::vector<std::string> recent = host_.recentOrder();
    std::unordered_map<std::string_view, long> recentRank;
    recentRank.reserve(recent.size());
    for (std::size_t i = 0; i < recent.size(); ++i) recentRank.emplace(recent[i], static_cast<long>(i));

    std::vector<std::pair<long, const DuziAppAssignment*>> ranked;
    std::unordered_set<Uuid> profiles;
    for (const DuziAppAssignment& assignment : set.assignments) {
        if (!existing.contains(assignment.profileID)) continue;
        if (!profiles.insert(assignment.profileID).second) continue;
        long rank = LONG_MAX;
        if (activeBundleID_ && assignment.bundleID == *activeBundleID_) rank = -1;
        else if (const auto found = recentRank.find(assignment.bundleID); found != recentRank.end()) rank = found->second;
        ranked.emplace_back(rank, &assignment);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DuziAppAssignment> kept;
    kept.reserve(ranked.size());
    for (const auto& entry : ranked) kept.push_back(*entry.second);
    return kept;
}

bool DuziAppSwitcher::hasAppEntries() const
{
    const DuziAppProfileSet& set = host_.appProfiles();
    return std::any_of(set.assignments.begin(), set.assignments.end(),
                       [&](const DuziAppAssignment& a) { return set.profileByID(a.profileID) != nullptr; });
}

std::optional<Uuid> DuziAppSwitcher::activeAppDuziID(const std::optional<std::string>& bundleID) const
{
    const DuziAppProfileSet& set = host_.appProfiles();
    if (!set.isEnabled || !bundleID || bundleID->empty()) return std::nullopt;
    if (std::find(set.disabledApps.begin(), set.disabledApps.end(), *bundleID) != set.disabledApps.end())
        return std::nullopt;
    for (const DuziAppAssignment& assignment : set.assignments) {
        if (assignment.bundleID != *bundleID) continue;
        if (!set.profileByID(assignment.profileID)) return std::nullopt;
        return assignment.profileID;
    }
    return std::nullopt;
}

void DuziAppSwitcher::refreshActiveApp()
{
    const DuziAppProfileSet& set = host_.appProfiles();
    activeBundleID_ = host_.frontmostApp([&set](const std::string& bundleID) {
        return std::any_of(set.assignments.begin(), set.assignments.end(),
                           [&](const DuziAppAssignment& a) { return a.bundleID == bundleID; });
    });
    if (activeBundleID_ && activeBundleID_->empty()) activeBundleID_.reset();
}

void DuziAppSwitcher::followFrontApp(const std::optional<std::string>& bundleID)
{
    if (host_.chosenByHand() || covered_ || !host_.appProfiles().isEnabled) return;
    showAppDuzi(activeAppDuziID(bundleID));
}

void DuziAppSwitcher::showAppDuzi(const std::optional<Uuid>& profileID)
{
    if (controller_.editingProfileID() == profileID) return;
    if (controller_.editingProfileID()) controller_.endAppDuziEditing();
    if (profileID) controller_.editAppDuzi(*profileID);
    if (onChange) onChange();
}

void DuziAppSwitcher::shown()
{
    refreshActiveApp();
    if (host_.followedOnOpen()) return;
    host_.setFollowedOnOpen();
    if (host_.chosenByHand()) return;
    if (const std::optional<std::string> target = host_.lastDuziTarget()) followFrontApp(target);
}

void DuziAppSwitcher::appActivated()
{
    refreshActiveApp();
    followFrontApp(activeBundleID_);
}

void DuziAppSwitcher::duziOpened()
{
    refreshActiveApp();
    const std::optional<std::string> target = host_.lastDuziTarget();
    followFrontApp(target ? target : activeBundleID_);
}

const DuziConfiguration& DuziAppSwitcher::ownConfiguration() const { return controller_.mainConfiguration(); }

bool DuziAppSwitcher::editingOwnRings() const { return !controller_.editingProfileID(); }

std::optional<Uuid> DuziAppSwitcher::firstRingID() const
{
    const DuziConfiguration& own = ownConfiguration();
    if (own.groups.empty()) return std::nullopt;
    return own.groups.front().id;
}

bool DuziAppSwitcher::ringChipSelected(const Uuid& ring, const std::optional<Uuid>& selectedGroupID) const
{
    if (editingOwnRings()) return selectedGroupID == ring;
    return controller_.appViewDuziID() == ring;
}

bool DuziAppSwitcher::firstChipSelected(const std::optional<Uuid>& selectedGroupID) const
{
    const std::optional<Uuid> first = firstRingID();
    if (editingOwnRings()) return !selectedGroupID || selectedGroupID == first;
    return first && controller_.appViewDuziID() == first;
}

bool DuziAppSwitcher::firstChipActive() const
{
    return host_.appProfiles().isEnabled && hasAppEntries() && !activeAppDuziID(activeBundleID_);
}

bool DuziAppSwitcher::appChipSelected(const DuziAppAssignment& entry) const
{
    return controller_.editingProfileID() == entry.profileID;
}

bool DuziAppSwitcher::appChipActive(const DuziAppAssignment& entry) const
{
    return activeAppDuziID(activeBundleID_) == entry.profileID;
}

void DuziAppSwitcher::chooseFirstRing()
{
    const std::optional<Uuid> first = firstRingID();
    if (!first) return;
    if (editingOwnRings()) controller_.markChosenByHand();
    if (onSelectDuzi) onSelectDuzi(*first);
}

} // namespace vorn
