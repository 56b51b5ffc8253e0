/*
 * Stores a DuziHIDSignature as an object of two numbers and a device name; on reading, the three
 * are required, and the first that fails ends the decoding with its error.
 */
#include "model/json/DuziHIDSignatureJson.h"

#include "model/json/DuziJsonFields.h"
#include <cstdio>

namespace vorn {

Json toJson(const DuziHIDSignature& value)
{
    Json json = Json::object();
    json["usagePage"] = value.usagePage;
    json["usage"] = value.usage;
    json["deviceName"] = value.deviceName;
    return json;
}
template <>
Decoded<DuziHIDSignature> fromJson<DuziHIDSignature>(const Json& json)
{
    // A null counts as missing here, so it is refused just like an absent key.
    auto usagePage = duzi_json::signedNumber(json, "usagePage");
    if (!usagePage) return usagePage.error();
    auto usage = duzi_json::signedNumber(json, "usage");
    if (!usage) return usage.error();
    auto deviceName = duzi_json::text(json, "deviceName", kShortTextBytes);
    if (!deviceName) return deviceName.error();
    return DuziHIDSignature{*usagePage, *usage, std::move(*deviceName)};
}
} // namespace vorn
