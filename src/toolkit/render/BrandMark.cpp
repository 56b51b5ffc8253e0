#include "toolkit/render/BrandMark.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace vorn {

namespace {

void paintMark(QPainter& painter, const QRectF& box, const QColor& ring, const QColor& centre)
{
    const double side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = side / 8.0;
    painter.setPen(QPen(ring, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square.adjusted(width, width, -width, -width));
    painter.setBrush(centre);
    painter.setPen(Qt::NoPen);
    const double dot = side / 4.0;
    painter.drawEllipse(QRectF(square.center().x() - dot / 2, square.center().y() - dot / 2, dot, dot));
    painter.restore();
}

} // namespace

void paintBrandMark(QPainter& painter, const QRectF& box)
{
    paintMark(painter, box, QColor(0xE8, 0xE8, 0xE8), QColor(0x7A, 0xA2, 0xFF));
}

void paintBrandMark(QPainter& painter, const QRectF& square, const QColor& ink)
{
    paintMark(painter, square, ink, ink);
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
