#include "model/DuziConfiguration.h"

#include "model/DuziConfigurationText.h"

#include "model/DuziMapHash.h"
#include "model/DuziObjectReader.h"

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

Json DuziConfiguration::toJson() const
{
    Json json = Json::object();
    Json& rings = json["groups"] = Json::array();
    for (const DuziGroup& group : groups) rings.push_back(group.toJson());
    Json settings = settingsJson();
    for (auto& [key, value] : settings.items()) json[key] = std::move(value);
    return json;
}

Json DuziConfiguration::settingsJson() const
{
    Json json = Json::object();
    json["placement"] = duziCaseJson(placement);
    json["activation"] = duziCaseJson(activation);
    json["scale"] = scale;
    json["showsLabels"] = showsLabels;
    json["playsFeedback"] = playsFeedback;
    json["playsSounds"] = playsSounds;
    json["soundVolume"] = soundVolume;
    if (soundVoice) json["soundVoice"] = duziCaseJson(*soundVoice);
    Json& voices = json["soundEventVoices"] = Json::object();
    for (const auto& [event, voice] : soundEventVoices) voices[event] = duziCaseJson(voice);
    json["usesAppIcons"] = usesAppIcons;
    json["iconColour"] = duziCaseJson(iconColour);
    json["appearance"] = appearance.toJson();
    json["motion"] = motion.toJson();
    return json;
}

Decoded<DuziConfiguration> DuziConfiguration::fromJson(const Json& json)
{
    DuziConfiguration configuration;
    DuziObjectReader read(json);
    read.list("groups", configuration.groups, DuziGroup::fromJson)
        .strictCase("placement", configuration.placement)
        .strictCase("activation", configuration.activation)
        .optional("scale", configuration.scale)
        .optional("showsLabels", configuration.showsLabels)
        .optional("playsFeedback", configuration.playsFeedback)
        .optional("playsSounds", configuration.playsSounds)
        .optional("soundVolume", configuration.soundVolume)
        .record("soundVoice", configuration.soundVoice, lenientDesign)
        .map("soundEventVoices", configuration.soundEventVoices, maximumSoundEventVoices, lenientDesign)
        .optional("usesAppIcons", configuration.usesAppIcons)
        .strictCase("iconColour", configuration.iconColour)
        .record("appearance", configuration.appearance, DuziAppearance::fromJson)
        .record("motion", configuration.motion, DuziMotionSettings::fromJson);
    if (!read.ok()) return read.error();
    configuration.soundVolume = std::min(std::max(configuration.soundVolume, 0.0), 1.0);
    return configuration;
}

std::optional<std::string> DuziConfiguration::encodedText(int indent) const
{
    if (indent < 0) return encodeConfigurationText(*this);
    return dumpJson(toJson(), indent);
}

Decoded<DuziConfiguration> DuziConfiguration::decodedText(std::string_view text)
{
    return decodeConfigurationText(text);
}

} // namespace vorn

std::size_t std::hash<vorn::DuziConfiguration>::operator()(const vorn::DuziConfiguration& c) const noexcept
{
    return vorn::duziHashOf(c.groups, c.placement, c.activation, c.scale, c.showsLabels, c.playsFeedback,
                            c.playsSounds, c.soundVolume, c.soundVoice, vorn::duziMapHash(c.soundEventVoices),
                            c.usesAppIcons, c.iconColour, c.appearance, c.motion);
}
