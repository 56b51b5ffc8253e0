#include "settings/preview/qt/DuziScaleFadeEffect.h"

#include <QPainter>

namespace vorn {

void DuziScaleFadeEffect::setLook(double opacity, double scale)
{
    if (opacity == opacity_ && scale == scale_) return;
    opacity_ = opacity;
    scale_ = scale;
    update();
}

void DuziScaleFadeEffect::draw(QPainter* painter)
{
    if (opacity_ <= 0) return;
    painter->save();
    painter->setOpacity(painter->opacity() * opacity_);
    if (scale_ == 1) {
        drawSource(painter);
        painter->restore();
        return;
    }
    // Scaled down only, so the picture never leaves the widget's own area.
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (!picture.isNull()) {
        const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
        QTransform transform;
        transform.translate(centre.x(), centre.y());
        transform.scale(scale_, scale_);
        transform.translate(-centre.x(), -centre.y());
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setWorldTransform(transform, true);
        painter->drawPixmap(offset, picture);
    }
    painter->restore();
}

} // namespace vorn
