#include "toolkit/render/BrandMark.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace vorn {

void paintBrandMark(QPainter& painter, const QRectF& box)
{
    const double side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = side / 8.0;
    painter.setPen(QPen(QColor(0xE8, 0xE8, 0xE8), width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square.adjusted(width, width, -width, -width));
    painter.setBrush(QColor(0x7A, 0xA2, 0xFF));
    painter.setPen(Qt::NoPen);
    const double dot = side / 4.0;
    painter.drawEllipse(QRectF(square.center().x() - dot / 2, square.center().y() - dot / 2, dot, dot));
    painter.restore();
}

QIcon brandMarkIcon()
{
    QIcon icon;
    for (int side : {16, 22, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintBrandMark(painter, QRectF(0, 0, side, side));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace vorn
