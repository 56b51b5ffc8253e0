#pragma once
// Round-capped, round-joined solid strokes drawn straight into the painter's image: the stroke's outline
// (RoundStrokeOutline) filled by exact area coverage (AreaCoverageFill) and painted source over, instead
// of Qt's stroker and rasteriser. Qt's pass costs several times as much for the thin growing lines a
// ring traces every frame, and its outline overlaps itself at every bend, which brightens the stroke's
// antialiased edge there; this outline keeps the edge exact.

#include "toolkit/layer/Path.h"
#include "toolkit/layer/Stroke.h"

#include <QPainter>
#include <QRect>

#include <vector>

namespace vorn {

// Strokes `path` with the painter's transform and opacity. False (nothing drawn) when Qt must draw it:
// another cap, join or dash, a paint other than a colour or a linear gradient, a line a pixel wide or
// thinner (Qt draws those with its own thin-line pen), a line that folds back over itself (see
// RoundStrokeOutline), a transform that is not a uniform scale, turn and
// move, a composition other than source over, or a target other than an unshared premultiplied image.
// `painterClip`, when not null, is the painter's clip in the image's pixels (rectangles that do not
// overlap); a painter clipped otherwise is left to Qt.
bool fillRoundStroke(QPainter& painter, const Path& path, const Stroke& stroke, const std::vector<QRect>* painterClip);

} // namespace vorn
