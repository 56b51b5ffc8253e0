#include "model/json/DuziAppProfileSetJson.h"

#include "model/json/DuziAppAssignmentJson.h"
#include "model/json/DuziAppProfileJson.h"
#include "model/json/DuziJsonFields.h"
#include "model/json/DuziObjectReader.h"
#include <set>

namespace vorn {

Json toJson(const DuziAppProfileSet::Shared& value)
{
    Json json = Json::object();
    json["version"] = value.version;
    json["profile"] = toJson(value.profile);
    Json& list = json["apps"] = Json::array();
    for (const auto& app : value.apps) list.push_back(toJson(app));
    return json;
}
template <>
Decoded<DuziAppProfileSet::Shared> fromJson<DuziAppProfileSet::Shared>(const Json& json)
{
    DuziAppProfileSet::Shared shared;
    DuziObjectReader read(json);
    read.required("version", shared.version);
    if (read.ok() && !read.present("profile")) read.fail(json_detail::missingKey("profile"));
    read.record("profile", shared.profile, fromJson<DuziAppProfile>);
    if (read.ok() && !read.present("apps")) read.fail(json_detail::missingKey("apps"));
    read.list("apps", shared.apps, fromJson<DuziAppAssignment>);
    if (!read.ok()) return read.error();
    return shared;
}
Json toJson(const DuziAppProfileSet& value)
{
    Json json = Json::object();
    json["version"] = value.version;
    json["isEnabled"] = value.isEnabled;
    json["targeting"] = std::string(duziAppTargetingName(value.targeting));
    Json& list = json["profiles"] = Json::array();
    for (const auto& profile : value.profiles) list.push_back(toJson(profile));
    Json& links = json["assignments"] = Json::array();
    for (const auto& assignment : value.assignments) links.push_back(toJson(assignment));
    json["disabledApps"] = value.disabledApps;
    return json;
}
template <>
Decoded<DuziAppProfileSet> fromJson<DuziAppProfileSet>(const Json& json)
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
    read.list("profiles", set.profiles, fromJson<DuziAppProfile>)
        .list("assignments", set.assignments, fromJson<DuziAppAssignment>)
        .list("disabledApps", set.disabledApps, DuziObjectReader::shortText);
    if (!read.ok()) return read.error();
    if (set.version == 1) set.version = DuziAppProfileSet::currentVersion;
    return set;
}
std::optional<DuziAppProfileSet> decodeStoredAppProfileSet(std::string_view data)
{
    auto parsed = parseJson(data);
    if (!parsed) return std::nullopt;
    auto decoded = fromJson<DuziAppProfileSet>(*parsed);
    if (!decoded || decoded->version > DuziAppProfileSet::DuziAppProfileSet::currentVersion) return std::nullopt;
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

} // namespace vorn
