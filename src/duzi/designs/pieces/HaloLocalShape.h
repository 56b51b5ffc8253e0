#pragma once
// The box a halo light draws in: an outline's bounds grown by 14 × scale (and out to whole points), so
// each frame of a moving light rasterises only round its seat, never the ring's whole square; and the
// outline moved into it.

#include "toolkit/layer/AffineTransform.h"
#include "toolkit/layer/Box.h"
#include "toolkit/layer/Path.h"

namespace vorn {

Path transformedPath(const Path& path, const AffineTransform& transform);

struct HaloLocalShape {
    Box box{};         // in the drawing square
    double width = 1;  // the box's width and height for divisions: 1 when 1 or less
    double height = 1;
    Path outline{};    // the outline with the box's top-left corner at the origin
    Vec2 centre{};     // the ring's centre as a unit point of the box

    // `outline` in a square of `side`, whose centre is the ring's centre.
    static HaloLocalShape of(const Path& outline, double side, double scale);
    // A point of the square in the box's coordinates.
    Vec2 local(Vec2 point) const { return {point.x - box.x, point.y - box.y}; }
};

} // namespace vorn
