#pragma once
// Painting shared by the colour controls: the hairline round a track, the greys of outlines, round
// knobs with their shadow, and the conversion of colours for QPainter.

#include "base/Rgba.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace vorn {

QColor qColour(const Rgba& colour, double opacity = 1);
// The outline grey of the colour controls: 246 dark, 30 light.
QColor outlineGrey(bool dark, double opacity);
// A capsule outline 0.75 wide inside `rect`, in the outline grey.
void paintStripHairline(QPainter& painter, const QRectF& rect, bool dark, double opacity);
// A round knob: its fill, a white ring inside its edge and a soft shadow below.
void paintKnob(QPainter& painter, const QPointF& centre, double diameter, const QColor& fill, double ringWidth,
               double shadowOpacity, double shadowRadius);
// A circle outlined inside its edge.
void paintInnerCircle(QPainter& painter, const QRectF& rect, const QColor& colour, double width);

} // namespace vorn
