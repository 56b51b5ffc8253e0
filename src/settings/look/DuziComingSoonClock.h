#pragma once
// When a design card still to come draws its emblem again. The emblem turns slowly (its light travels
// about 6 points a second), so ten pictures a second show the same motion as thirty: it is drawn on
// tenth-of-a-second steps, while the settings window can be seen, is the active window, the desktop
// does not ask for reduced motion and the user has touched the pointer or the keys lately; a window
// left alone or in the background costs nothing, and under reduced motion the emblem stands at one
// fixed moment.

#include <cmath>

namespace vorn {

struct DuziComingSoonClock {
    static constexpr double kFrameInterval = 0.1;
    static constexpr double kStillMoment = 1.4;
    // Without pointer or key input for this long, nobody is watching closely: the emblems rest.
    static constexpr double kIdleAfter = 10;

    static bool runs(bool windowVisible, bool windowActive, bool reduceMotion)
    {
        return windowVisible && windowActive && !reduceMotion;
    }
    static bool idle(double sinceInput) { return sinceInput > kIdleAfter; }
    // The time the emblem is drawn at for a clock reading: the step it falls in, so every reading
    // within one step draws the same picture.
    static double moment(double now, bool reduceMotion)
    {
        if (reduceMotion) return kStillMoment;
        return std::floor(now / kFrameInterval + 1e-9) * kFrameInterval;
    }
};

} // namespace vorn
