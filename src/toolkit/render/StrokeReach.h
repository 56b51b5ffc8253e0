#pragma once
// The box a stroke's pixels can cover, so that a picture kept for a stroked shape is as large as what
// the painter's stroker draws and no larger. Half the width reaches past the outline everywhere; only
// a corner sharp enough for its miter to stand out and the corners of square caps reach further, and
// only there. The rules follow the stroker's own (see StrokeReach.cpp), so nothing it draws is cut.

#include "toolkit/layer/Box.h"
#include "toolkit/layer/Path.h"
#include "toolkit/layer/Stroke.h"

namespace vorn {

// Holds every point the stroke of `path` covers (before antialiasing), in the path's coordinates; the
// path's control bounds when the stroke has no width.
Box strokeBounds(const Path& path, const Stroke& stroke);

} // namespace vorn
