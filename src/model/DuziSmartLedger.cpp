#include "model/DuziSmartLedger.h"

#include "model/DuziJsonFields.h"

namespace vorn {

Json DuziSmartLedger::toJson() const
{
    Json json = Json::object();
    json["issued"] = issued;
    json["removed"] = removed;
    if (appVersion) json["appVersion"] = *appVersion;
    if (refreshedAt) json["refreshedAt"] = *refreshedAt;
    return json;
}

Decoded<DuziSmartLedger> DuziSmartLedger::fromJson(const Json& json)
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
