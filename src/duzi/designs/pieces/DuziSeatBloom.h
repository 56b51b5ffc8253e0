#pragma once
// Generic hover light of a seat: a coloured glow disc over a soft dark pool, kept inside the seat by a
// softened mask of its outline, under an inner glow and a coloured rim line. It fades with a 0.16 s
// ease-out; the content is one raster under the opacity.

#include "duzi/view/DuziDesignPieces.h"

#include <array>

namespace vorn {

// The colour moved towards white by `amount` (clamped to 0 … 1; not a number counts as 0), keeping its
// alpha.
Rgba lightenedTowardWhite(Rgba colour, double amount);

// The opacities of the dark pool's four stops.
std::array<double, 4> duziBloomPool(bool isDark);

Layer duziSeatBloomLayer(const DuziSeatBloom& bloom, double level);

DuziDesignDrawing drawDuziSeatBloom(const DuziSeatBloom& bloom, const DuziDesignFrame& frame);

} // namespace vorn
