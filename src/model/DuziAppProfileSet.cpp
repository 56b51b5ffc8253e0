#include "model/DuziAppProfileSet.h"

#include "model/DuziJsonFields.h"
#include "model/DuziObjectReader.h"

#include <set>

namespace vorn {

std::string_view duziAppTargetingName(DuziAppTargeting targeting)
{
    return targeting == DuziAppTargeting::underPointer ? "underPointer" : "frontmost";
}

Json DuziAppProfileSet::Shared::toJson() const
{
    Json json = Json::object();
    json["version"] = version;
    json["profile"] = profile.toJson();
    Json& list = json["apps"] = Json::array();
    for (const auto& app : apps) list.push_back(app.toJson());
    return json;
}

Decoded<DuziAppProfileSet::Shared> DuziAppProfileSet::Shared::fromJson(const Json& json)
{
    Shared shared;
    DuziObjectReader read(json);
    read.required("version", shared.version);
    if (read.ok() && !read.present("profile")) read.fail(json_detail::missingKey("profile"));
    read.record("profile", shared.profile, DuziAppProfile::fromJson);
    if (read.ok() && !read.present("apps")) read.fail(json_detail::missingKey("apps"));
    read.list("apps", shared.apps, DuziAppAssignment::fromJson);
    if (!read.ok()) return read.error();
    return shared;
}

Json DuziAppProfileSet::toJson() const
{
    Json json = Json::object();
    json["version"] = version;
    json["isEnabled"] = isEnabled;
    json["targeting"] = std::string(duziAppTargetingName(targeting));
    Json& list = json["profiles"] = Json::array();
    for (const auto& profile : profiles) list.push_back(profile.toJson());
    Json& links = json["assignments"] = Json::array();
    for (const auto& assignment : assignments) links.push_back(assignment.toJson());
    json["disabledApps"] = disabledApps;
    return json;
}

Decoded<DuziAppProfileSet> DuziAppProfileSet::fromJson(const Json& json)
{
    DuziAppProfileSet set;
    set.version = 1;
    DuziObjectReader read(json);
    read.optional("version", set.version);
    // Before version 2 the switch meant something else; such sets are on.
    if (read.ok() && set.version >= 2) read.optional("isEnabled", set.isEnabled);
    if (const Json* targeting = read.present("targeting"); targeting && targeting->is_string()) {
        if (targeting->get_ref<const std::string&>() == "underPointer") set.targeting = DuziAppTargeting::underPointer;
    }
    read.list("profiles", set.profiles, DuziAppProfile::fromJson)
        .list("assignments", set.assignments, DuziAppAssignment::fromJson)
        .list("disabledApps", set.disabledApps, DuziObjectReader::shortText);
    if (!read.ok()) return read.error();
    if (set.version == 1) set.version = currentVersion;
    return set;
}

std::optional<DuziAppProfileSet> DuziAppProfileSet::startingSet(const std::optional<std::string>& storedData,
                                                                bool configurationStored, bool appRingsDecided)
{
    if (appRingsDecided || storedData || !configurationStored) return std::nullopt;
    DuziAppProfileSet set = standard();
    set.isEnabled = false;
    return set;
}

std::optional<DuziAppProfileSet> DuziAppProfileSet::decodeStored(std::string_view data)
{
    auto parsed = parseJson(data);
    if (!parsed) return std::nullopt;
    auto decoded = fromJson(*parsed);
    if (!decoded || decoded->version > currentVersion) return std::nullopt;
    DuziAppProfileSet set = std::move(*decoded);
    std::set<Uuid> ids;
    for (const auto& profile : set.profiles) ids.insert(profile.id);
    std::set<std::string> linked;
    std::vector<DuziAppAssignment> kept;
    for (auto& assignment : set.assignments) {
        // A dropped link does not reserve its app: a later link of the same app may still be kept.
        if (!ids.contains(assignment.profileID) || linked.contains(assignment.bundleID)) continue;
        linked.insert(assignment.bundleID);
        kept.push_back(std::move(assignment));
    }
    set.assignments = std::move(kept);
    return set;
}

const DuziAppProfile* DuziAppProfileSet::profileByID(const Uuid& id) const
{
    for (const auto& profile : profiles)
        if (profile.id == id) return &profile;
    return nullptr;
}

DuziAppProfile* DuziAppProfileSet::profileByID(const Uuid& id)
{
    for (auto& profile : profiles)
        if (profile.id == id) return &profile;
    return nullptr;
}

const DuziAppProfile* DuziAppProfileSet::profileForApp(const std::optional<std::string>& bundleID) const
{
    if (!bundleID) return nullptr;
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
