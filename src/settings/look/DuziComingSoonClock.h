#pragma once
// When a design card still to come draws its emblem again: at most 30 times a second while the
// settings window can be seen, is the active window, and the desktop does not ask for reduced motion;
// a window left in the background costs nothing, and under reduced motion the emblem stands at one
// fixed moment.

namespace vorn {

struct DuziComingSoonClock {
    static constexpr double kFrameInterval = 1.0 / 30.0;
    static constexpr double kStillMoment = 1.4;

    static bool runs(bool windowVisible, bool windowActive, bool reduceMotion)
    {
        return windowVisible && windowActive && !reduceMotion;
    }
    // The time the emblem is drawn at for a clock reading.
    static double moment(double now, bool reduceMotion) { return reduceMotion ? kStillMoment : now; }
};

} // namespace vorn
