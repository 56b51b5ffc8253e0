#pragma once
// Outline and boolean operations on paths, done by Qt's path engine: the outline of a stroke (so a
// line drawing can be filled like a solid shape) and union and subtraction under the non-zero rule.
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

} // namespace vorn
