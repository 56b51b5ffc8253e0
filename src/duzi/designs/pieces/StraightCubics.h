#pragma once
// Straight cubics given back as lines. Trimming a path measures every piece of it as a cubic, so a
// trimmed outline's straight sides come back as cubics whose controls lie on their chords. Qt strokes
// a cubic by offsetting it as a curve and flattening the result, a dozen points a side where a line
// has one: a seat's inner edge of 64 short segments became hundreds of edges for Qt's rasteriser to
// walk, and walk again each time its cell buffer overflows. The same segment as a line is the same
// stroke.

#include "toolkit/layer/Path.h"

namespace vorn {

// `path` with every cubic whose two controls lie on its chord, between its ends, drawn as a line to
// its end. Every other element is kept as it is.
Path withStraightCubicsAsLines(const Path& path);

} // namespace vorn
