/*
 * Combines the fields of a configuration into one hash, so that configurations can be keys in
 * unordered containers.
 */
#include "model/DuziConfiguration.h"

#include "model/DuziMapHash.h"

std::size_t std::hash<vorn::DuziConfiguration>::operator()(const vorn::DuziConfiguration& c) const noexcept
{
    // Equal configurations must hash alike, so a field that equality ignores must stay out of this
    // list.
    return vorn::duziHashOf(c.groups, c.placement, c.activation, c.scale, c.showsLabels, c.playsFeedback,
                            c.playsSounds, c.soundVolume, c.soundVoice, vorn::duziMapHash(c.soundEventVoices),
                            c.usesAppIcons, c.iconColour, c.appearance, c.motion);
}
