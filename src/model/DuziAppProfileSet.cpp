/*
 * Looks things up in the app-ring set and decides whether a set has to be written at start-up.
 * Assignments name their profile by id, so going from an app to its ring takes two steps: the
 * assignment first, then the profile with that id. Both steps scan their list from the front and
 * stop at the first hit, so list order decides between duplicates.
 */
#include "model/DuziAppProfileSet.h"


#include <set>

namespace vorn {

std::string_view duziAppTargetingName(DuziAppTargeting targeting)
{
    return targeting == DuziAppTargeting::underPointer ? "underPointer" : "frontmost";
}





std::optional<DuziAppProfileSet> DuziAppProfileSet::startingSet(const std::optional<std::string>& storedData,
                                                                bool configurationStored, bool appRingsDecided)
{
    if (appRingsDecided || storedData || !configurationStored) return std::nullopt;
    // The standard set is switched on, so the switch has to be cleared afterwards.
    DuziAppProfileSet set = standard();
    set.isEnabled = false;
    return set;
}


const DuziAppProfile* DuziAppProfileSet::profileByID(const Uuid& id) const
{
    for (const auto& profile : profiles)
        if (profile.id == id) return &profile;
    return nullptr;
}

// The pointer leads into `profiles`: adding or removing profiles can leave it dangling, so look it
// up again after such a change.
DuziAppProfile* DuziAppProfileSet::profileByID(const Uuid& id)
{
    for (auto& profile : profiles)
        if (profile.id == id) return &profile;
    return nullptr;
}

const DuziAppProfile* DuziAppProfileSet::profileForApp(const std::optional<std::string>& bundleID) const
{
    if (!bundleID) return nullptr;
    // The first assignment settles the answer: if its profile is gone the result is null, and a
    // later duplicate is not tried.
    for (const auto& assignment : assignments)
        if (assignment.bundleID == *bundleID) return profileByID(assignment.profileID);
    return nullptr;
}

std::vector<DuziAppAssignment> DuziAppProfileSet::assignmentsOfProfile(const Uuid& id) const
{
    std::vector<DuziAppAssignment> result;
    for (const auto& assignment : assignments)
        if (assignment.profileID == id) result.push_back(assignment);
    return result;
}

std::vector<DuziAppProfileSet::ButtonAssignment> DuziAppProfileSet::assignmentsWithMouseButtons() const
{
    std::vector<ButtonAssignment> result;
    for (const auto& assignment : assignments) {
        std::optional<std::int64_t> mouse;
        // A number outside 1 to 31 counts as no mouse button. With mouse button 40 and a HID
        // button the entry stays without the mouse part; with 40 alone it is dropped.
        if (assignment.mouseButton && *assignment.mouseButton >= 1 && *assignment.mouseButton <= 31)
            mouse = assignment.mouseButton;
        if (!mouse && !assignment.hidButton) continue;
        result.push_back({assignment.bundleID, mouse, assignment.hidButton});
    }
    return result;
}

std::vector<std::string> DuziAppProfileSet::triggerSignature(bool isEnabled,
                                                             const std::vector<DuziAppAssignment>& assignments,
                                                             const std::vector<std::string>& disabledApps)
{
    std::vector<std::string> signature;
    // One extra place for the switch state: two assignments and one switched-off app give four
    // strings.
    signature.reserve(assignments.size() + disabledApps.size() + 1);
    for (const auto& a : assignments) {
        std::string line = a.bundleID + "|";
        line += a.mouseButton ? std::to_string(*a.mouseButton) : "-";
        line += "|";
        line += a.hidButton ? std::to_string(a.hidButton->usagePage) + ":" + std::to_string(a.hidButton->usage) : "-";
        line += "|" + a.profileID.toString();
        signature.push_back(std::move(line));
    }
    for (const auto& app : disabledApps) signature.push_back(app);
    signature.push_back(isEnabled ? "on" : "off");
    return signature;
}

} // namespace vorn
