#include "model/json/DuziConfigurationJson.h"

#include "model/DuziMapHash.h"
#include "model/json/DuziAppearanceJson.h"
#include "model/json/DuziConfigurationText.h"
#include "model/json/DuziGroupJson.h"
#include "model/json/DuziMotionSettingsJson.h"
#include "model/json/DuziObjectReader.h"
#include <algorithm>

namespace vorn {

namespace {

// A design name that must be text; an unknown name is the first design.
Decoded<DuziThemeKind> lenientDesign(const Json& value)
{
    if (!value.is_string())
        return DecodeError{"expected a string, found " + std::string(jsonTypeName(value))};
    return duziThemeKindLenient(value.get_ref<const std::string&>());
}

} // namespace

Json toJson(const DuziConfiguration& value)
{
    Json json = Json::object();
    Json& rings = json["groups"] = Json::array();
    for (const DuziGroup& group : value.groups) rings.push_back(toJson(group));
    Json settings = settingsJson(value);
    for (auto& [key, entry] : settings.items()) json[key] = std::move(entry);
    return json;
}
Json settingsJson(const DuziConfiguration& value)
{
    Json json = Json::object();
    json["placement"] = duziCaseJson(value.placement);
    json["activation"] = duziCaseJson(value.activation);
    json["scale"] = value.scale;
    json["showsLabels"] = value.showsLabels;
    json["playsFeedback"] = value.playsFeedback;
    json["playsSounds"] = value.playsSounds;
    json["soundVolume"] = value.soundVolume;
    if (value.soundVoice) json["soundVoice"] = duziCaseJson(*value.soundVoice);
    Json& voices = json["soundEventVoices"] = Json::object();
    for (const auto& [event, voice] : value.soundEventVoices) voices[event] = duziCaseJson(voice);
    json["usesAppIcons"] = value.usesAppIcons;
    json["iconColour"] = duziCaseJson(value.iconColour);
    json["appearance"] = toJson(value.appearance);
    json["motion"] = toJson(value.motion);
    return json;
}
template <>
Decoded<DuziConfiguration> fromJson<DuziConfiguration>(const Json& json)
{
    DuziConfiguration configuration;
    DuziObjectReader read(json);
    read.list("groups", configuration.groups, fromJson<DuziGroup>)
        .strictCase("placement", configuration.placement)
        .strictCase("activation", configuration.activation)
        .optional("scale", configuration.scale)
        .optional("showsLabels", configuration.showsLabels)
        .optional("playsFeedback", configuration.playsFeedback)
        .optional("playsSounds", configuration.playsSounds)
        .optional("soundVolume", configuration.soundVolume)
        .record("soundVoice", configuration.soundVoice, lenientDesign)
        .map("soundEventVoices", configuration.soundEventVoices, DuziConfiguration::maximumSoundEventVoices, lenientDesign)
        .optional("usesAppIcons", configuration.usesAppIcons)
        .strictCase("iconColour", configuration.iconColour)
        .record("appearance", configuration.appearance, fromJson<DuziAppearance>)
        .record("motion", configuration.motion, fromJson<DuziMotionSettings>);
    if (!read.ok()) return read.error();
    configuration.soundVolume = std::min(std::max(configuration.soundVolume, 0.0), 1.0);
    return configuration;
}
} // namespace vorn
