#pragma once
// The seven things that move. Not stored: each role names the field of the motion settings that holds
// its animation (DuziMotionSettings::animation(role)).

#include "model/DuziCaseNames.h"

namespace vorn {

enum class DuziMotionRole { duzi, group, highlight, iconLift, caption, pointerLight, windowPages };

template <>
struct DuziCaseNames<DuziMotionRole> {
    static constexpr std::array<std::string_view, 7> names{"duzi", "group", "highlight", "iconLift",
                                                           "caption", "pointerLight", "windowPages"};
};

constexpr std::string_view title(DuziMotionRole role)
{
    constexpr std::array<std::string_view, 7> titles{"The ring", "Groups", "The light", "Icons",
                                                     "The caption", "Pointer light", "Settings pages"};
    return titles[static_cast<std::size_t>(role)];
}

constexpr std::string_view caption(DuziMotionRole role)
{
    constexpr std::array<std::string_view, 7> captions{
        "Arriving and leaving.",
        "A group fanning out, and folding away.",
        "The highlight moving from slot to slot.",
        "Icons rising under the pointer.",
        "The name under the ring changing.",
        "The glow following the pointer softly.",
        "This window moving between pages."};
    return captions[static_cast<std::size_t>(role)];
}

// The role's duration in seconds before a preset's factor and the speed stretch it.
constexpr double baseDuration(DuziMotionRole role)
{
    constexpr std::array<double, 7> durations{0.16, 0.2, 0.13, 0.12, 0.12, 0.1, 0.08};
    return durations[static_cast<std::size_t>(role)];
}

} // namespace vorn
