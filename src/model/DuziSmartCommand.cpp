#include "model/DuziSmartCommand.h"

#include "model/DuziJsonFields.h"

namespace vorn {

Json DuziSmartCommand::toJson() const
{
    Json json = Json::object();
    json["descriptor"] = descriptor.toJson();
    json["origin"] = duziCaseName(origin);
    if (baseline) json["baseline"] = *baseline;
    return json;
}

Decoded<DuziSmartCommand> DuziSmartCommand::fromJson(const Json& json)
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
