#pragma once
// Outline and boolean operations on paths: the outline of a stroke by Qt's stroker (so a
// line drawing can be filled like a solid shape), and union and subtraction under the non-zero rule
// by a polygon clipper, on curves flattened finely enough that the flats never show.
// Results come back as the toolkit's own paths, built from moves, lines, cubics and closes.

#include "toolkit/layer/Path.h"
#include "toolkit/layer/Stroke.h"

#include <QPainterPath>

namespace vorn {

struct StrokeOutline {
    double width = 1;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    double miterLimit = 10;
};

Path fromQPainterPath(const QPainterPath& path);

// The area a stroke of `path` covers, as a fillable outline (non-zero rule).
Path strokeOutline(const Path& path, const StrokeOutline& style);
Path unitePaths(const Path& a, const Path& b);
Path subtractPath(const Path& from, const Path& cut);
// The filled area grown (positive `delta`) or shrunk (negative) by `delta` with round corners: the
// same as uniting with, or subtracting, the outline of its stroke at twice that width with round
// joins, without the cost of clipping thousands of join arcs.
Path offsetArea(const Path& area, double delta);

} // namespace vorn
