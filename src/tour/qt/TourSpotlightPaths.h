#pragma once
// The veil and the holes as paths: the veil is the whole overlay minus the union of the two holes
// (so overlapping holes merge into one opening with no seam), and a hole too small to see is no hole.

#include "tour/SpotlightSlots.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace vorn {

// A rounded rectangle with its radius clamped to half the shorter side; empty at 1 point or less.
QPainterPath tourHolePath(const Box& rect, double radius);
QPainterPath tourVeilPath(const QRectF& bounds, const SpotlightSlots& slots);
// The outline a pen `width` wide centred on the hole's edge would stroke, as a ring to fill.
QPainterPath tourOutlinePath(const Box& rect, double radius, double width);
// Fills the veil: plain rectangles away from the holes, the antialiased path only in a frame of
// whole device pixels around each of them (the same pixels as filling tourVeilPath, in a fraction
// of the time over a whole window).
void paintTourVeil(QPainter& painter, const QRectF& bounds, const SpotlightSlots& slots, const QColor& colour);
// The first `count` holes' outlines.
void paintTourOutlines(QPainter& painter, const SpotlightSlots& slots, int count, double width, const QColor& colour);

} // namespace vorn
