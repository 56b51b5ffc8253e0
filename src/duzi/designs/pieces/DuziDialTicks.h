#pragma once
// The dial's crown of ticks just outside the ring: one capsule-ended bar per tick position, long
// (15 × scale) and short (10 × scale) in turn, all centred 11 × scale outside `outer`. Only ticks that
// have an angle are drawn, so a short list of angles leaves the rest out instead of reading past it.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

// The crown about `centre`.
Path duziDialTicksPath(const DuziDialTicks& ticks, Vec2 centre);

// The side of the square the crown is drawn in: `side` when given, else just large enough for it.
double duziDialTicksSide(const DuziDialTicks& ticks);

// The crown filled opaque white (the view uses it as a mask for the dial's material), one raster.
DuziDesignDrawing drawDuziDialTicks(const DuziDialTicks& ticks);

// `base` drawn at `size` in the middle of `rect`: base is laid out with its own origin at the top left
// of a box of that size.
Path duziCenteredShapePath(const DuziCenteredShape& shape, Box rect);

} // namespace vorn
