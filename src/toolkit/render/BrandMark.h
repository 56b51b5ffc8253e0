#pragma once
// The program's mark, drawn once for every place that shows it: the tray icon and the settings
// window's brand mark. A light ring with a blue centre, scaled into the square it is given.

#include <QIcon>
#include <QRectF>

class QPainter;

namespace vorn {

void paintBrandMark(QPainter& painter, const QRectF& square);

// The mark at the tray's usual sizes.
QIcon brandMarkIcon();

} // namespace vorn
