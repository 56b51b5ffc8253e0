#pragma once
// The Animation sub-tab's rules: the opening's speed as the slider shows it, and which of its controls
// can be used while animation is off everywhere or for this design.

#include "model/DuziThemeKind.h"

#include <algorithm>
#include <string>

namespace vorn {

struct DuziOpeningTuning {
    // The tuning stores a length factor; the slider shows its inverse. Lengths under 0.1 read 10.
    static double speedOf(double length) { return 1 / std::max(length, 0.1); }
    static double lengthOf(double speed) { return 1 / std::max(speed, 0.1); }

    // The switch works while animation is on anywhere; the replays and sliders need this design on too.
    static bool switchEnabled(bool motionEnabled) { return motionEnabled; }
    static bool controlsEnabled(bool motionEnabled, bool designOn) { return motionEnabled && designOn; }
    static std::string switchCaption(bool motionEnabled, DuziThemeKind design);
};

} // namespace vorn
