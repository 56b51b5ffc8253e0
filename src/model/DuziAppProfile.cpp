#include "model/DuziAppProfile.h"

#include "model/DuziJsonFields.h"
#include "model/DuziObjectReader.h"

namespace vorn {

Json DuziAppProfile::toJson() const
{
    Json json = Json::object();
    json["id"] = id.toString();
    json["name"] = name;
    json["configuration"] = configuration.toJson();
    json["isAutomatic"] = isAutomatic;
    json["isCustomised"] = isCustomised;
    if (generated) json["generated"] = generated->toJson();
    if (smart) json["smart"] = smart->toJson();
    return json;
}

Decoded<DuziAppProfile> DuziAppProfile::fromJson(const Json& json)
{
    DuziAppProfile profile;
    auto id = duzi_json::uuid(json, "id");
    if (!id) return id.error();
    profile.id = *id;
    DuziObjectReader read(json);
    read.requiredText("name", profile.name, kTitleBytes);
    if (read.ok() && !read.present("configuration")) read.fail(json_detail::missingKey("configuration"));
    read.record("configuration", profile.configuration, DuziConfiguration::fromJson)
        .optional("isAutomatic", profile.isAutomatic)
        .optional("isCustomised", profile.isCustomised)
        .record("generated", profile.generated, DuziGeneratedButtons::fromJson)
        .record("smart", profile.smart, DuziSmartLedger::fromJson);
    if (!read.ok()) return read.error();
    return profile;
}

} // namespace vorn
