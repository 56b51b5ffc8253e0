#include "model/json/DuziSmartCommandJson.h"

#include "model/json/DuziJsonFields.h"
#include "model/json/DuziMenuCommandDescriptorJson.h"

namespace vorn {

Json toJson(const DuziSmartCommand& value)
{
    Json json = Json::object();
    json["descriptor"] = toJson(value.descriptor);
    json["origin"] = duziCaseName(value.origin);
    if (value.baseline) json["baseline"] = *value.baseline;
    return json;
}
template <>
Decoded<DuziSmartCommand> fromJson<DuziSmartCommand>(const Json& json)
{
    using namespace duzi_json;
    auto descriptor = record<DuziMenuCommandDescriptor>(json, "descriptor");
    if (!descriptor) return descriptor.error();
    auto origin = caseNamed<DuziSmartOrigin>(json, "origin");
    if (!origin) return origin.error();
    auto baseline = textIfPresent(json, "baseline", kBaselineBytes);
    if (!baseline) return baseline.error();
    return DuziSmartCommand{std::move(*descriptor), *origin, std::move(*baseline)};
}
} // namespace vorn
