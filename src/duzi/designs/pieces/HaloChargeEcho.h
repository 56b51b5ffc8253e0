#pragma once
// When a halo seat charges, the other seats' outlines flash once in turn, each 0.7 × its delay after
// the echo began: up over 0.161 s, down over 0.299 s. The echo asks for frames (at most 60 a second)
// only until its last outline has faded.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

struct HaloChargeEchoState {
    double start = 0;
    bool seen = false;
    bool settled(double) const { return true; }
};

// An outline's brightness x = (t − 0.7 × delay) / 0.46 into its flash: 0 outside (0, 1).
double haloEchoEnvelope(double x);
// Seconds after its start at which the echo has finished: 0.7 × the largest delay + 0.56.
double haloEchoLimit(const HaloChargeEcho& echo);

// The echo `elapsed` seconds after its start, in its side × side frame.
DuziDesignDrawing haloChargeEchoAt(const HaloChargeEcho& echo, double elapsed);
DuziDesignDrawing haloChargeEcho(const HaloChargeEcho& echo, const DuziDesignFrame& frame);

} // namespace vorn
