#include "model/DuziMenuCommandDescriptor.h"

#include "model/DuziJsonFields.h"

namespace vorn {

std::string DuziMenuCommandDescriptor::availabilityKey() const
{
    std::string key = bundleID;
    key += '\x1F';
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) key += '\x1E';
        key += path[i];
    }
    return key;
}

Json DuziMenuCommandDescriptor::toJson() const
{
    Json json = Json::object();
    json["bundleID"] = bundleID;
    json["path"] = path;
    if (keyChar) json["keyChar"] = *keyChar;
    if (keyCode) json["keyCode"] = *keyCode;
    if (keyModifiers) json["keyModifiers"] = *keyModifiers;
    if (appVersion) json["appVersion"] = *appVersion;
    if (locale) json["locale"] = *locale;
    return json;
}

Decoded<DuziMenuCommandDescriptor> DuziMenuCommandDescriptor::fromJson(const Json& json)
{
    using namespace duzi_json;
    DuziMenuCommandDescriptor d;
    auto bundleID = text(json, "bundleID", kShortTextBytes);
    if (!bundleID) return bundleID.error();
    d.bundleID = std::move(*bundleID);
    auto path = texts(json, "path", kMenuPathTitles, kShortTextBytes);
    if (!path) return path.error();
    d.path = std::move(*path);
    auto keyChar = textIfPresent(json, "keyChar", kShortTextBytes);
    if (!keyChar) return keyChar.error();
    d.keyChar = std::move(*keyChar);
    auto keyCode = unsignedIfPresent(json, "keyCode", 0xFFFF);
    if (!keyCode) return keyCode.error();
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
