#pragma once
// The sun in the hub of a solaris ring: a glowing body that breathes slowly and flares once every
// 6.5 s. Its look is a function of the frame's date; it asks to be drawn again at most 30 times a
// second, and not at all when it is still (not animated, or reduce motion).

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

struct SolarisSunPhase {
    double breathe = 0.5; // 0 … 1, period 2π / 0.8 s
    double flare = 0;     // a bell peaking in the middle of every 6.5 s
};

// The phase at `t` seconds since the reference date.
SolarisSunPhase solarisSunPhase(double t);

inline constexpr double kSolarisSunInterval = 1.0 / 30.0;

// The sun in a square of side `side` (its corona reaches beyond it), drawn at time `t`.
Layer solarisSunLayer(const SolarisSun& sun, double t);

// The sun for a frame: t is the environment's date on a 1/30 s grid while it moves, else 0.
DuziDesignDrawing drawSolarisSun(const SolarisSun& sun, const DuziDesignFrame& frame);

} // namespace vorn
