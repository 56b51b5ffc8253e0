#include "model/json/DuziSmartLedgerJson.h"

#include "model/json/DuziJsonFields.h"

namespace vorn {

Json toJson(const DuziSmartLedger& value)
{
    Json json = Json::object();
    json["issued"] = value.issued;
    json["removed"] = value.removed;
    if (value.appVersion) json["appVersion"] = *value.appVersion;
    if (value.refreshedAt) json["refreshedAt"] = *value.refreshedAt;
    return json;
}
template <>
Decoded<DuziSmartLedger> fromJson<DuziSmartLedger>(const Json& json)
{
    using namespace duzi_json;
    // A key is a bundle identifier and a menu path: bounded like a fingerprint's key part.
    auto issued = texts(json, "issued", kLedgerEntries, kBaselineBytes);
    if (!issued) return issued.error();
    auto removed = texts(json, "removed", kLedgerEntries, kBaselineBytes);
    if (!removed) return removed.error();
    auto appVersion = textIfPresent(json, "appVersion", kShortTextBytes);
    if (!appVersion) return appVersion.error();
    auto refreshedAt = numberIfPresent(json, "refreshedAt");
    if (!refreshedAt) return refreshedAt.error();
    return DuziSmartLedger{std::move(*issued), std::move(*removed), std::move(*appVersion), *refreshedAt};
}
} // namespace vorn
