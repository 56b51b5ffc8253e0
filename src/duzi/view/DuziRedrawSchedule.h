#pragma once
// How soon a ring's picture must be drawn again when nothing in its state changes: only for what moves
// with time alone. The solaris orbits go on at their interval (1/60 s on screen, 0.05 s in the
// settings preview) while their clock runs, about four times a second while the program is not the
// active one, and not at all once the clock is paused (or motion is reduced) and the drawn orbits
// have caught up with it. The console hub's halo pulses 30 times a second unless it is lit, motion
// is reduced, or the preview it is in is hidden or paused. What the design's pieces animate by the clock
// alone (the metal's light, chrome's living light, the sun's breath) is drawn again at the rate they ask
// for while the ring is in front of a person at work: not in a hidden or paused preview, not with the
// program in the background, never under reduced motion. Everything else draws on change only.

#include "duzi/view/DuziDesignPieces.h"

#include <optional>

namespace vorn {

class SolarisClock;
struct DuziViewContext;

struct DuziRedrawSchedule {
    static constexpr double liveSolarisInterval = 1.0 / 60.0;
    static constexpr double previewSolarisInterval = 0.05;
    static constexpr double inactiveInterval = 0.25;
    static constexpr double pulseInterval = 1.0 / 30.0;
    // The drawn orbit time counts as caught up within this many seconds of the clock's.
    static constexpr double settledWithin = 0.0005;

    static std::optional<double> solaris(const SolarisClock& clock, double interval, const DuziDesignEnvironment& environment);
    static std::optional<double> consolePulse(bool hubLit, const DuziDesignEnvironment& environment);
    // What the pieces of a frame asked for (their soonest), as far as the ring's place lets them move.
    static std::optional<double> pieces(std::optional<double> asked, const DuziDesignEnvironment& environment);
    // The ring's own: the solaris orbits or the console pulse, by its design.
    static std::optional<double> own(const DuziViewContext& context);
    // The sooner of the ring's own and what its pieces asked for.
    static std::optional<double> soonest(std::optional<double> own, std::optional<double> piecesAsked, const DuziDesignEnvironment& environment);
};

} // namespace vorn
