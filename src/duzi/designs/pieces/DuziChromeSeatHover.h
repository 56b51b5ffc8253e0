#pragma once
// A hovered chrome seat catching a lamp: a pale sheen brighter towards the end edge and the hub, fine
// lines along its edges and outer arc, and, where the seat meets the bezel, a soft band of light along
// the bezel's curve. Clipped to the seat; fades in and out over 0.14 s.

#include "duzi/view/DuziDesignPieces.h"

#include <array>
#include <utility>

namespace vorn {

inline constexpr std::array<std::pair<double, double>, 11> chromeSeatGlowBands{{
    {0.46, 0.01}, {0.4, 0.01}, {0.34, 0.02}, {0.28, 0.02}, {0.22, 0.03}, {0.16, 0.04},
    {0.11, 0.06}, {0.07, 0.06}, {0.04, 0.06}, {0.02, 0.06}, {0.005, 0.04}}};

// The layer stack at full strength (before the hover fade), in a `side` square whose middle is the
// ring's centre; `shape` is the seat's outline in that square.
Layer duziChromeSeatHoverStack(const DuziSlotShape& slot, const Path& shape, double side, double scale);

// Whether the base light follows the bezel (the seat's inner edge follows a centre of positive radius).
bool duziChromeSeatFollowsBezel(const DuziSlotShape& slot);

// The four line widths: end edge, start edge, outer arc, inner outline.
std::array<double, 4> duziChromeSeatLineWidths(const DuziSlotShape& slot, double scale);

DuziDesignDrawing duziChromeSeatHover(const DuziChromeSeatHover& hover, const DuziDesignFrame& frame);

} // namespace vorn
