#include "settings/apprings/DuziAppTileModel.h"

#include "apprings/DuziAppRingStatus.h"
#include "base/Graphemes.h"

#include <algorithm>

namespace vorn {
namespace {

const DuziAppAssignment* assignmentOf(const DuziAppProfileSet& set, const std::string& bundleID)
{
    for (const DuziAppAssignment& assignment : set.assignments)
        if (assignment.bundleID == bundleID) return &assignment;
    return nullptr;
}

std::optional<DuziAppDuziStatus> statusOf(const DuziTileInputs& inputs, const std::string& bundleID)
{
    if (inputs.configuration.groups.empty()) return std::nullopt;
    return appDuziStatus(inputs.set, bundleID, inputs.configuration.groups.front(), inputs.configuration);
}

} // namespace

std::string tileName(std::string_view name)
{
    if (graphemeCount(name) <= tileNameLimit) return std::string(name);
    std::string cut = graphemePrefix(name, tileNameLimit - 1);
    const auto first = cut.find_first_not_of(" \t");
    const auto last = cut.find_last_not_of(" \t");
    cut = first == std::string::npos ? std::string() : cut.substr(first, last - first + 1);
    return cut + "…";
}

const DuziAppProfile* tileProfile(const DuziAppProfileSet& set, const std::string& bundleID)
{
    const DuziAppAssignment* assignment = assignmentOf(set, bundleID);
    return assignment ? set.profileByID(assignment->profileID) : nullptr;
}

std::vector<std::string> sharedWith(const DuziAppProfileSet& set, const std::string& bundleID)
{
    std::vector<std::string> names;
    const DuziAppProfile* profile = tileProfile(set, bundleID);
    if (!profile) return names;
    for (const DuziAppAssignment& assignment : set.assignmentsOfProfile(profile->id))
        if (assignment.bundleID != bundleID) names.push_back(assignment.name);
    return names;
}

std::optional<std::string> cantOpenReason(const DuziTileInputs& inputs, const std::string& bundleID)
{
    const auto status = statusOf(inputs, bundleID);
    if (!status) return std::nullopt;
    if (status->kind == DuziAppDuziStatus::Kind::profileEmpty) return std::string("It has no rings in it.");
    if (status->kind == DuziAppDuziStatus::Kind::invalid) return status->why;
    return std::nullopt;
}

std::string cantOpenWord(const DuziTileInputs& inputs, const std::string& bundleID)
{
    const auto status = statusOf(inputs, bundleID);
    return status && status->kind == DuziAppDuziStatus::Kind::profileEmpty ? "no rings" : "needs repair";
}

DuziAppTileModel appTileModel(const DuziTileInputs& inputs, const DuziAppRingsEntry& entry)
{
    const std::string& id = entry.app.bundleID;
    DuziAppTileModel model;
    model.name = tileName(entry.app.name);
    const DuziAppProfile* profile = tileProfile(inputs.set, id);
    if (profile) model.profileID = profile->id;
    model.sharedWith = sharedWith(inputs.set, id);
    model.off = std::ranges::find(inputs.set.disabledApps, id) != inputs.set.disabledApps.end();
    model.ringsOn = inputs.set.isEnabled;

    const std::optional<std::string> reason = profile ? cantOpenReason(inputs, id) : std::nullopt;
    if (!entry.installed) {
        model.badge = "Not installed";
    } else if (model.off || !model.ringsOn) {
        model.badge = "Off";
    } else if (!profile) {
        model.badge = "Not set up";
        model.badgeColour = DuziTileBadgeColour::orange;
    } else if (reason) {
        model.badge = "Can’t open · " + cantOpenWord(inputs, id);
        model.badgeColour = DuziTileBadgeColour::red;
    } else {
        model.badge = profile->isCustomised ? "Customised" : "In use";
        model.badgeColour = DuziTileBadgeColour::accent;
    }

    if (model.ringsOn && !model.off && assignmentOf(inputs.set, id)) model.help = cantOpenReason(inputs, id);

    model.ringKind = !profile ? "Your ring" : model.sharedWith.empty() ? "Its own ring" : "Shared ring";
    if (profile) {
        model.button = DuziTileButton::edit;
        model.buttonEnabled = !inputs.editingProfileID.has_value();
    } else if (entry.installed) {
        model.button = DuziTileButton::setUp;
    }
    model.showsIcon = entry.installed && !entry.app.path.empty();
    return model;
}

std::vector<DuziAppRingsEntry> disclosureIcons(const std::vector<DuziAppRingsEntry>& entries)
{
    std::vector<DuziAppRingsEntry> icons;
    for (const DuziAppRingsEntry& entry : entries) {
        if (icons.size() == 7) break;
        if (entry.installed && !entry.app.path.empty()) icons.push_back(entry);
    }
    return icons;
}

} // namespace vorn
