#pragma once
// The program's mark, drawn once for every place that shows it: the tray icon and the settings
// window's brand mark. A light ring with a blue centre, scaled into the square it is given.

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

namespace vorn {

void paintBrandMark(QPainter& painter, const QRectF& square);
// The mark in one colour, for places that tint their symbols (a tile's ink).
void paintBrandMark(QPainter& painter, const QRectF& square, const QColor& ink);

// The mark at the tray's usual sizes.
QIcon brandMarkIcon();

} // namespace vorn
