#pragma once
// The dial seat's hover: a radial wash of the marker colour that brightens towards the seat's rim
// (towards the hub with `fromInside`), with a rim line of the same gradient inside the outline. It
// springs in and out (response 0.22 s, damping 0.88); the content is one raster under the opacity.

#include "duzi/view/DuziDesignPieces.h"

#include <vector>

namespace vorn {

struct DuziDialWash {
    std::vector<GradientStop> fill{};
    std::vector<GradientStop> rim{};
};

// The wash's two gradients in `colour`; reversed (each location l → 1 − l, in reverse order) from inside.
DuziDialWash duziDialWash(Rgba colour, bool fromInside);

// The hover's content at full strength, made anew.
Layer duziDialSeatWash(const DuziDialSeatHover& hover);
// The hover at opacity `level` (its content as duziDialSeatWash makes it, kept for the last few seats).
Layer duziDialSeatHoverLayer(const DuziDialSeatHover& hover, double level);

DuziDesignDrawing drawDuziDialSeatHover(const DuziDialSeatHover& hover, const DuziDesignFrame& frame);

} // namespace vorn
