#pragma once
// The console hub's halo: three soft concentric rings that pulse one after another every 5.2 s, like a
// device's standby light, and spring to brighter, larger rings while the hub is lit. Still (drawn as
// at t = 0) under reduce motion; no redraws asked while the preview is hidden.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

inline constexpr double kConsolePulsePeriod = 5.2;
inline constexpr double kConsoleHaloInterval = 1.0 / 30.0;

// The pulse at time t for a lag of `offset` periods: 0 at a period's start, 1.125 at its peaks, 1 at
// the turn.
double consolePulse(double t, double offset);

struct DuziConsoleRing {
    double opacity = 0;
    double lineWidth = 0;
    double blur = 0;
    double scale = 1;
};
struct DuziConsoleRings {
    DuziConsoleRing outer{};
    DuziConsoleRing middle{};
    DuziConsoleRing inner{};
};

// The outer and middle rings' pulses stand on grids of 2 × and 1 × this step: under half an 8-bit
// level of their pixels either way.
inline constexpr double kConsoleHaloPulseStep = 1.0 / 16;

// The rings at time t with lit level `lit` (0 … 1, between the pulsing and the lit values); the outer
// two rings' pulses on the grid of `pulseStep` (0: exact).
DuziConsoleRings consoleHaloRings(double t, double scale, double lit, double pulseStep = kConsoleHaloPulseStep);

Layer consoleHaloLayer(const DuziConsoleHalo& halo, const DuziConsoleRings& rings);

DuziDesignDrawing drawDuziConsoleHalo(const DuziConsoleHalo& halo, const DuziDesignFrame& frame);

} // namespace vorn
