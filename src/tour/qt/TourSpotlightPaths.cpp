#include "tour/qt/TourSpotlightPaths.h"

#include "settings/kit/qt/KitPainter.h"

#include <QPainter>

#include <cmath>

namespace vorn {

QPainterPath tourHolePath(const Box& rect, double radius)
{
    const auto r = spotlightCornerRadius(rect, radius);
    if (!r) return {};
    return roundedPath(QRectF(rect.x, rect.y, rect.width, rect.height), *r);
}

QPainterPath tourVeilPath(const QRectF& bounds, const SpotlightSlots& slots)
{
    QPainterPath veil;
    veil.addRect(bounds);
    const QPainterPath holes = tourHolePath(slots.a, slots.ra).united(tourHolePath(slots.b, slots.rb));
    if (holes.isEmpty()) return veil;
    return veil.subtracted(holes);
}

void paintTourVeil(QPainter& painter, const QRectF& bounds, const SpotlightSlots& slots, const QColor& colour)
{
    const QPainterPath holes = tourHolePath(slots.a, slots.ra).united(tourHolePath(slots.b, slots.rb));
    if (holes.isEmpty()) return painter.fillRect(bounds, colour);
    // Whole units around the holes, so the plain rectangles and the path meet without a seam.
    QRectF around = holes.boundingRect().adjusted(-2, -2, 2, 2);
    around = QRectF(QPointF(std::floor(around.left()), std::floor(around.top())),
                    QPointF(std::ceil(around.right()), std::ceil(around.bottom())))
                 .intersected(bounds);
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(bounds.left(), bounds.top(), bounds.width(), around.top() - bounds.top()), colour);
    painter.fillRect(QRectF(bounds.left(), around.bottom(), bounds.width(), bounds.bottom() - around.bottom()), colour);
    painter.fillRect(QRectF(bounds.left(), around.top(), around.left() - bounds.left(), around.height()), colour);
    painter.fillRect(QRectF(around.right(), around.top(), bounds.right() - around.right(), around.height()), colour);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    QPainterPath near;
    near.addRect(around);
    painter.fillPath(near.subtracted(holes), colour);
}

} // namespace vorn
