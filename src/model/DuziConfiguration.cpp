#include "model/DuziConfiguration.h"

#include "model/json/DuziConfigurationText.h"

#include "model/DuziMapHash.h"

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




} // namespace vorn

std::size_t std::hash<vorn::DuziConfiguration>::operator()(const vorn::DuziConfiguration& c) const noexcept
{
    return vorn::duziHashOf(c.groups, c.placement, c.activation, c.scale, c.showsLabels, c.playsFeedback,
                            c.playsSounds, c.soundVolume, c.soundVoice, vorn::duziMapHash(c.soundEventVoices),
                            c.usesAppIcons, c.iconColour, c.appearance, c.motion);
}
