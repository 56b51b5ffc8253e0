#include "model/json/DuziAppProfileJson.h"

#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziGeneratedButtonsJson.h"
#include "model/json/DuziJsonFields.h"
#include "model/json/DuziObjectReader.h"
#include "model/json/DuziSmartLedgerJson.h"

namespace vorn {

Json toJson(const DuziAppProfile& value)
{
    Json json = Json::object();
    json["id"] = value.id.toString();
    json["name"] = value.name;
    json["configuration"] = toJson(value.configuration);
    json["isAutomatic"] = value.isAutomatic;
    json["isCustomised"] = value.isCustomised;
    if (value.generated) json["generated"] = toJson(*value.generated);
    if (value.smart) json["smart"] = toJson(*value.smart);
    return json;
}
template <>
Decoded<DuziAppProfile> fromJson<DuziAppProfile>(const Json& json)
{
    DuziAppProfile profile;
    auto id = duzi_json::uuid(json, "id");
    if (!id) return id.error();
    profile.id = *id;
    DuziObjectReader read(json);
    read.requiredText("name", profile.name, kTitleBytes);
    if (read.ok() && !read.present("configuration")) read.fail(json_detail::missingKey("configuration"));
    read.record("configuration", profile.configuration, fromJson<DuziConfiguration>)
        .optional("isAutomatic", profile.isAutomatic)
        .optional("isCustomised", profile.isCustomised)
        .record("generated", profile.generated, fromJson<DuziGeneratedButtons>)
        .record("smart", profile.smart, fromJson<DuziSmartLedger>);
    if (!read.ok()) return read.error();
    return profile;
}
} // namespace vorn
