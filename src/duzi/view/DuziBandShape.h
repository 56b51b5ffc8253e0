#pragma once
// A circular band `width` wide centred on a circle of `radius` about the rect's middle: the circle's
// stroke as an outline, so filling it paints the band.

#include "toolkit/layer/Box.h"
#include "toolkit/layer/Path.h"

namespace vorn {

struct DuziBandShape {
    double radius = 0;
    double width = 0;

    Path path(Box rect) const;
};

} // namespace vorn
