#pragma once
// The dial design's small triangular marker: a wedge pointing inward at twelve o'clock, turned by
// `angle` about the view's centre. `radius` is the distance of its tip from the centre less
// 13.5 × scale.

#include "duzi/panel/DuziPoint.h"

#include "base/Rgba.h"

#include <array>

namespace vorn {

struct DuziDialMarker {
    double angle = 0; // degrees clockwise from twelve
    double radius = 0;
    double scale = 1;
    Rgba colour{1.0, 0.42, 0.24, 1};

    // Tip, then the two base corners, in a view of the given size (y down), already turned.
    std::array<DuziPoint, 3> triangle(DuziSize view) const;
};

} // namespace vorn
