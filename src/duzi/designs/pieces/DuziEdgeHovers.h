#pragma once
// The glassy disc highlight of a hovered hub or seat: a faint fill, a glow that grows steeply towards
// the rim, a thin border and a bright arc of sheen at the upper left. The seat's disc has the radius
// of half the smaller side of the seat's bounding box, centred on the box. Both fade with a 0.18 s
// ease-out; the content is one raster under the opacity.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

// The disc of radius side / 2 in a square of `side`.
Layer duziEdgeDiscLayer(double side, double scale, const std::string& key);

// The tight box of a path's outline (curves followed, not their control points).
Box duziOutlineBounds(const Path& path);

// Where a seat's disc stands: the square of the smaller side of the seat's bounds, centred on them.
Box duziEdgeDiscBox(const Path& seat);

DuziDesignDrawing drawDuziEdgeCentreHover(const DuziEdgeCentreHover& hover, const DuziDesignFrame& frame);
DuziDesignDrawing drawDuziEdgeDiscHover(const DuziEdgeDiscHover& hover, const DuziDesignFrame& frame);

} // namespace vorn
