#include "settings/look/DuziOpeningTuning.h"

namespace vorn {

std::string DuziOpeningTuning::switchCaption(bool motionEnabled, DuziThemeKind design)
{
    if (!motionEnabled) return "Animation is off for everything, under Effects.";
    return "Off, and " + std::string(title(design)) + " is simply there.";
}

} // namespace vorn
