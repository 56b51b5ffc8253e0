#include "settings/look/DuziEffectsRules.h"

#include "model/DuziMotionSettings.h"

namespace vorn {

std::vector<DuziMotionRole> DuziEffectsRules::roles()
{
    std::vector<DuziMotionRole> out;
    for (std::size_t i = 0; i < DuziCaseNames<DuziMotionRole>::names.size(); ++i)
        if (i > 1) out.push_back(static_cast<DuziMotionRole>(i));
    return out;
}

std::string_view DuziEffectsRules::roleTitle(DuziMotionRole role) { return title(role); }

std::string_view DuziEffectsRules::roleCaption(DuziMotionRole role)
{
    // The page's own words; the model's role list words some of them differently.
    switch (role) {
    case DuziMotionRole::highlight: return "The highlight moving from slot to slot.";
    case DuziMotionRole::iconLift: return "Icons rising under the pointer.";
    case DuziMotionRole::caption: return "The name under the ring changing.";
    case DuziMotionRole::pointerLight: return "The glow following the pointer softly.";
    case DuziMotionRole::windowPages: return "This window moving between pages.";
    default: return caption(role);
    }
}

void DuziEffectsRules::setMotionEnabled(DuziSettingsController& controller, bool enabled)
{
    controller.editConfiguration([enabled](DuziConfiguration& c) { c.motion.enabled = enabled; });
}

void DuziEffectsRules::setMotionRole(DuziSettingsController& controller, DuziMotionRole role, bool isOn)
{
    controller.editConfiguration([role, isOn](DuziConfiguration& c) { c.motion.animation(role).isOn = isOn; });
}

void DuziEffectsRules::turnAllMotionsOff(DuziSettingsController& controller)
{
    controller.editConfiguration([](DuziConfiguration& c) { c.motion = DuziMotionSettings::none(); });
}

void DuziEffectsRules::restoreStandardMotion(DuziSettingsController& controller)
{
    controller.editConfiguration([](DuziConfiguration& c) { c.motion = DuziMotionSettings::standard(); });
}

} // namespace vorn
