/*
 * Edits a set of app rings in place: which apps are enabled, which profile each uses, which
 * buttons they own, and the profiles' names and layers. Assignments refer to profiles by id, so
 * assign checks that the profile exists and deleteProfile removes both sides together. The order
 * of assignments matters, because buttonClaims lets the earlier one win a contested button.
 * Buttons may be stored for an app that is disabled; buttonClaims filters those out when it is
 * asked.
 */
#include "apprings/DuziAppRingSetEdits.h"

#include "apprings/DuziAppRingNames.h"
#include "model/DuziText.h"

#include <algorithm>

namespace vorn {

void setAppEnabled(DuziAppProfileSet& set, bool enabled, std::string_view bundleID)
{
    if (bundleID.empty()) return;
    // Erasing first in both cases means that disabling an app twice still leaves a single entry.
    std::erase(set.disabledApps, std::string(bundleID));
    if (!enabled) set.disabledApps.emplace_back(bundleID);
}

namespace {

bool sameDeviceButton(const DuziHIDSignature& a, const DuziHIDSignature& b)
{
    return a.usagePage == b.usagePage && a.usage == b.usage && a.deviceName == b.deviceName;
}

// Both ends are included: 1 and 31 pass, 0 and 32 do not. Only buttonClaims applies this range;
// setAppButtons stores the number it is given.
bool claimableMouseButton(std::int64_t button) { return button >= 1 && button <= 31; }

} // namespace

// An app that already has an assignment is updated where it stands, so it keeps its place in the
// order as well as its buttons. Name, path and profile are all replaced, and a missing path clears
// the old one.
bool assign(DuziAppProfileSet& set, std::string_view bundleID, std::string_view name,
            const std::optional<std::string>& path, const Uuid& profileID)
{
    if (bundleID.empty() || !set.profileByID(profileID)) return false;
    DuziAppAssignment made{std::string(bundleID), std::string(name), path, profileID, std::nullopt, std::nullopt};
    const auto own = std::find_if(set.assignments.begin(), set.assignments.end(),
                                  [&](const DuziAppAssignment& a) { return a.bundleID == bundleID; });
    if (own == set.assignments.end()) {
        set.assignments.push_back(std::move(made));
        return true;
    }
    // The buttons must be taken over before *own is overwritten, or they would be lost with the
    // old assignment.
    made.mouseButton = own->mouseButton;
    made.hidButton = std::move(own->hidButton);
    *own = std::move(made);
    return true;
}

void removeAssignments(DuziAppProfileSet& set, std::string_view bundleID)
{
    std::erase_if(set.assignments, [&](const DuziAppAssignment& a) { return a.bundleID == bundleID; });
}

void releaseButtons(DuziAppProfileSet& set, std::optional<std::int64_t> mouseButton,
                    const std::optional<DuziHIDSignature>& hidButton)
{
    for (auto& assignment : set.assignments) {
        if (mouseButton && assignment.mouseButton == mouseButton) assignment.mouseButton.reset();
        if (hidButton && assignment.hidButton && sameDeviceButton(*assignment.hidButton, *hidButton))
            assignment.hidButton.reset();
    }
}

// Gives the app exactly these buttons: a value left out clears the one it had. Releasing comes
// first so that no other assignment keeps the same button; done afterwards, it would strip the app
// itself.
bool setAppButtons(DuziAppProfileSet& set, std::string_view bundleID, std::optional<std::int64_t> mouseButton,
                   const std::optional<DuziHIDSignature>& hidButton)
{
    // Besides refusing unknown apps before any button is released, this guarantees that the search
    // below finds an element to write to.
    if (!containsAssignment(bundleID, set.assignments)) return false;
    releaseButtons(set, mouseButton, hidButton);
    const auto own = std::find_if(set.assignments.begin(), set.assignments.end(),
                                  [&](const DuziAppAssignment& a) { return a.bundleID == bundleID; });
    own->mouseButton = mouseButton;
    own->hidButton = hidButton;
    return true;
}

// Skipped apps, disabled or without a profile, take no button, so a later app can still claim it.
// Mouse and device buttons are judged separately: if the first app holds mouse button 4 and the
// second has 4 and a device button, the second still claims its device button.
std::vector<DuziAppProfileSet::ButtonAssignment> buttonClaims(const DuziAppProfileSet& set)
{
    std::vector<DuziAppProfileSet::ButtonAssignment> claims;
    if (!set.isEnabled) return claims;
    std::vector<std::int64_t> mouseTaken;
    std::vector<DuziHIDSignature> devicesTaken;
    for (const auto& assignment : set.assignments) {
        if (std::find(set.disabledApps.begin(), set.disabledApps.end(), assignment.bundleID) != set.disabledApps.end())
            continue;
        if (!set.profileByID(assignment.profileID)) continue;
        std::optional<std::int64_t> mouse;
        if (assignment.mouseButton && claimableMouseButton(*assignment.mouseButton)
            && std::find(mouseTaken.begin(), mouseTaken.end(), *assignment.mouseButton) == mouseTaken.end())
            mouse = assignment.mouseButton;
        std::optional<DuziHIDSignature> device;
        if (assignment.hidButton
            && std::none_of(devicesTaken.begin(), devicesTaken.end(),
                            [&](const DuziHIDSignature& taken) { return sameDeviceButton(taken, *assignment.hidButton); }))
            device = assignment.hidButton;
        if (!mouse && !device) continue;
        if (mouse) mouseTaken.push_back(*mouse);
        if (device) devicesTaken.push_back(*device);
        claims.push_back({assignment.bundleID, mouse, device});
    }
    return claims;
}

void renameProfile(DuziAppProfileSet& set, const Uuid& profileID, std::string_view name)
{
    DuziAppProfile* profile = set.profileByID(profileID);
    if (!profile) return;
    // An app-ring file refuses longer names, and whatever is renamed here must export and import again.
    const std::string newName = cappedAppRingName(duzi_text::trimmed(name, true));
    if (newName.empty()) return;
    auto& rings = profile->configuration.groups;
    // The first ring follows the rename only while it still bears the profile's old name, so this
    // comparison has to come before profile->name changes.
    if (!rings.empty() && rings.front().name == profile->name) rings.front().name = newName;
    profile->name = newName;
    profile->isCustomised = true;
}

// The count returned is of assignments removed, so 0 can also mean that a profile was deleted
// which no app used.
std::size_t deleteProfile(DuziAppProfileSet& set, const Uuid& profileID)
{
    const std::size_t removed =
        std::erase_if(set.assignments, [&](const DuziAppAssignment& a) { return a.profileID == profileID; });
    std::erase_if(set.profiles, [&](const DuziAppProfile& p) { return p.id == profileID; });
    return removed;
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
    // A ring without a single button is returned whole, so compacting never leaves a ring with no
    // layers.
    if (used.empty() || used.size() == ring.layers.size()) return ring;
    DuziGroup result = ring;
    result.layers = std::move(used);
    return result;
}

// Only each profile's first ring is compacted; its copies of other main rings keep their empty
// layers.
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
