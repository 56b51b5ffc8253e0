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

// The flare's bell rises and falls over about four of every 6.5 seconds, and the whole kept sun is drawn
// again at each new level of it: on a grid of 1/16 a tick draws it again at most 32 times a flare. No
// colour or opacity the level drives then stands more than 0.2 × 1/32 of full scale (under two 8-bit
// levels) from where the exact bell would put it.
inline constexpr double kSolarisSunFlareSteps = 16;

// The flare `flare` (0 … 1) on that grid.
double solarisSunFlareStep(double flare);

// The sun in a square of side `side` (its corona reaches beyond it), drawn at time `t`: at that time's
// phase with its flare on the grid.
Layer solarisSunLayer(const SolarisSun& sun, double t);

// The sun at `phase`, its colours and opacities at flare level `flare`.
Layer solarisSunLayerAt(const SolarisSun& sun, SolarisSunPhase phase, double flare);

// The sun for a frame: t is the environment's date on a 1/30 s grid while it moves, else 0.
DuziDesignDrawing drawSolarisSun(const SolarisSun& sun, const DuziDesignFrame& frame);

} // namespace vorn
