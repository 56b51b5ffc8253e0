#pragma once
// The Effects page's rules: the motion roles it switches, their words, and its writes. Each write is
// one edit step, which publishes nothing when the motion already is what it asks for.

#include "model/DuziMotionRole.h"
#include "settings/root/DuziSettingsController.h"

#include <string_view>
#include <vector>

namespace vorn {

struct DuziEffectsRules {
    // The roles after the ring and its groups, in their order.
    static std::vector<DuziMotionRole> roles();
    static std::string_view roleTitle(DuziMotionRole role);
    static std::string_view roleCaption(DuziMotionRole role);
    // How many roles stand in the card; the rest go under "More motions".
    static constexpr std::size_t kRolesInCard = 3;

    static void setMotionEnabled(DuziSettingsController& controller, bool enabled);
    static void setMotionRole(DuziSettingsController& controller, DuziMotionRole role, bool isOn);
    static void turnAllMotionsOff(DuziSettingsController& controller);
    static void restoreStandardMotion(DuziSettingsController& controller);
};

} // namespace vorn
