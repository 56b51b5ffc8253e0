#include "settings/search/qt/DuziPanelMotionEffect.h"

#include <QPainter>

namespace vorn {

void DuziPanelMotionEffect::setMotion(double opacity, double scale, double shift)
{
    if (opacity == opacity_ && scale == scale_ && shift == shift_) return;
    opacity_ = opacity;
    scale_ = scale;
    shift_ = shift;
    updateBoundingRect();
    update();
}

QTransform DuziPanelMotionEffect::transformFor(const QRectF& source) const
{
    const double anchorX = source.center().x();
    const double anchorY = source.top();
    QTransform transform;
    transform.translate(anchorX, anchorY + shift_);
    transform.scale(scale_, scale_);
    transform.translate(-anchorX, -anchorY);
    return transform;
}

QRectF DuziPanelMotionEffect::boundingRectFor(const QRectF& source) const
{
    // The moved picture may reach above the widget; the widget's own area is repainted as well.
    return source.united(transformFor(source).mapRect(source));
}

void DuziPanelMotionEffect::draw(QPainter* painter)
{
    if (opacity_ <= 0) return;
    if (scale_ == 1 && shift_ == 0) {
        painter->save();
        painter->setOpacity(painter->opacity() * opacity_);
        drawSource(painter);
        painter->restore();
        return;
    }
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (picture.isNull()) return;
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(painter->opacity() * opacity_);
    painter->setWorldTransform(transformFor(source), true);
    painter->drawPixmap(offset, picture);
    painter->restore();
}

} // namespace vorn
