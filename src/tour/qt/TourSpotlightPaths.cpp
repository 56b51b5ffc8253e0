#include "tour/qt/TourSpotlightPaths.h"

#include "settings/kit/qt/KitPainter.h"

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

} // namespace vorn
