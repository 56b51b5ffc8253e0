#include "settings/preview/qt/DuziPreviewCapsule.h"

#include <QPainter>

namespace vorn {

void paintPreviewCapsule(QPainter& painter, const QRectF& box, int fillAlpha)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = box.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 71));
    painter.drawRoundedRect(box.translated(0, 1.5), radius, radius);
    painter.setBrush(QColor(28, 30, 36, fillAlpha));
    painter.drawRoundedRect(box, radius, radius);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 41), 1));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.restore();
}

} // namespace vorn
