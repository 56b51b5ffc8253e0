#pragma once
// Shows and hides the halo's extra light layers (the spill and the echo) with the ring: their opacity
// follows `shown`, travelling with the arrival animation, or with the departure animation while the
// ring leaves. Only changes of `shown` animate; an inactive modifier leaves its content untouched.

#include "duzi/view/DuziDesignPieces.h"
#include "toolkit/animation/Animated.h"

namespace vorn {

struct HaloLightWithArcsState {
    Animated<double> opacity{};
    bool shown = false;
    bool seen = false;
    bool settled(double now) const { return !opacity.isAnimating(now); }
};

DuziDesignDrawing haloLightWithArcs(const HaloLightWithArcs& modifier, DuziDesignDrawing content,
                                    const DuziDesignFrame& frame);

} // namespace vorn
