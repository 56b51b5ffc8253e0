#pragma once
// A solaris moon in motion: every frame advances the orbit clock with the frame's media time, asks
// where the moon is, moves its content there and turns its trail and edge so that their +x axis
// points at the sun (the ring's centre). Content and edge are drawn with the moon's centre at the
// origin, the trail in a square of `trailSize` centred on the moon; the result has the ring's centre
// at the origin. Its tick interval is the solaris schedule's.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

// The turn that points +x from a moon at `p` (from the ring's centre) to the centre.
double solarisFacing(Vec2 p);

DuziDesignDrawing drawSolarisMover(const SolarisMover& mover, const DuziDesignFrame& frame);

} // namespace vorn
