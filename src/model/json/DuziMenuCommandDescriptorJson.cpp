/*
 * Stores the description of a menu command: a bundle identifier and a path of titles, which are
 * required, and key, version and locale details, which may be absent. The reader fills the result
 * field by field and returns at the first error, so no partly read descriptor gets out.
 */
#include "model/json/DuziMenuCommandDescriptorJson.h"

#include "model/json/DuziJsonFields.h"

namespace vorn {

Json toJson(const DuziMenuCommandDescriptor& value)
{
    Json json = Json::object();
    json["bundleID"] = value.bundleID;
    json["path"] = value.path;
    // Keys are left out for empty optionals, and the reader turns a missing key back into an empty
    // optional.
    if (value.keyChar) json["keyChar"] = *value.keyChar;
    if (value.keyCode) json["keyCode"] = *value.keyCode;
    if (value.keyModifiers) json["keyModifiers"] = *value.keyModifiers;
    if (value.appVersion) json["appVersion"] = *value.appVersion;
    if (value.locale) json["locale"] = *value.locale;
    return json;
}
template <>
Decoded<DuziMenuCommandDescriptor> fromJson<DuziMenuCommandDescriptor>(const Json& json)
{
    using namespace duzi_json;
    DuziMenuCommandDescriptor d;
    auto bundleID = text(json, "bundleID", kShortTextBytes);
    if (!bundleID) return bundleID.error();
    d.bundleID = std::move(*bundleID);
    // At most 32 titles of up to 4096 bytes each; the bounds apply to the count and to each title
    // separately.
    auto path = texts(json, "path", kMenuPathTitles, kShortTextBytes);
    if (!path) return path.error();
    d.path = std::move(*path);
    auto keyChar = textIfPresent(json, "keyChar", kShortTextBytes);
    if (!keyChar) return keyChar.error();
    d.keyChar = std::move(*keyChar);
    auto keyCode = unsignedIfPresent(json, "keyCode", 0xFFFF);
    if (!keyCode) return keyCode.error();
    // The outer level of keyCode was checked for an error, this one for presence. The 0xFFFF limit
    // makes the cast to 16 bits lossless.
    if (*keyCode) d.keyCode = static_cast<std::uint16_t>(**keyCode);
    auto keyModifiers = unsignedIfPresent(json, "keyModifiers", UINT64_MAX);
    if (!keyModifiers) return keyModifiers.error();
    d.keyModifiers = *keyModifiers;
    auto appVersion = textIfPresent(json, "appVersion", kShortTextBytes);
    if (!appVersion) return appVersion.error();
    d.appVersion = std::move(*appVersion);
    auto locale = textIfPresent(json, "locale", kShortTextBytes);
    if (!locale) return locale.error();
    d.locale = std::move(*locale);
    return d;
}
} // namespace vorn
