#pragma once
// The whole user setup in one value: the rings and the global settings of placement, activation, size,
// labels, feedback, sound, icons, look and motion. Stored as one JSON document ("configuration"),
// carried whole in setup files and in every app ring.
//
// Reading fills missing keys with their defaults and fails the whole document on a wrong JSON type, a
// missing required key or an unknown case name (design names read leniently). It does not check the
// rings against the limits, ids for uniqueness or group slots for targets: the import checks do.

#include "base/Result.h"
#include "model/DuziActivation.h"
#include "model/DuziAppearance.h"
#include "model/DuziGroup.h"
#include "model/DuziIconColour.h"
#include "model/DuziMotionSettings.h"
#include "model/DuziPlacement.h"
#include "model/DuziThemeKind.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziConfiguration {
    std::vector<DuziGroup> groups; // the first is the main ring
    DuziPlacement placement = DuziPlacement::pointer;
    DuziActivation activation = DuziActivation::holdAndRelease;
    double scale = 1.0;
    bool showsLabels = true;
    bool playsFeedback = true;
    bool playsSounds = true;
    double soundVolume = 0.5; // 0 to 1
    std::optional<DuziThemeKind> soundVoice; // absent: each ring's own design
    // Per sound event ("open", "hover", "select", "close", "fan", "back", "error"), the design whose sound plays.
    std::map<std::string, DuziThemeKind> soundEventVoices;
    bool usesAppIcons = true;
    DuziIconColour iconColour = DuziIconColour::onHover;
    DuziAppearance appearance = DuziAppearance::standard();
    DuziMotionSettings motion = DuziMotionSettings::standard();

    // Most entries a stored soundEventVoices object may have; there are seven sound events.
    static constexpr std::size_t maximumSoundEventVoices = 64;

    friend bool operator==(const DuziConfiguration&, const DuziConfiguration&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziConfiguration> {
    std::size_t operator()(const vorn::DuziConfiguration& configuration) const noexcept;
};
