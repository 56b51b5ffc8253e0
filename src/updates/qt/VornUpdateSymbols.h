#pragma once
// The symbols of the update controls: the kit's (and the program's symbol source) first, and the
// few this section needs drawn here when nobody else knows them (the reload arrow, the turning
// arrows, the question mark, the page, the warning circle, the seal, the sparkles, the download).

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace vorn {

void updateSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& colour);

} // namespace vorn
