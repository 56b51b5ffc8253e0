#include "tour/qt/TourSpotlightPaths.h"

#include "settings/kit/qt/KitPainter.h"

#include <QPainter>
#include <QRegion>

#include <cmath>

namespace vorn {

namespace {

// The whole device pixels that cover `rect`, one more on each side for the antialiased edge.
QRect coveringPixels(const QRectF& rect)
{
    return QRect(QPoint(static_cast<int>(std::floor(rect.left())) - 1, static_cast<int>(std::floor(rect.top())) - 1),
                 QPoint(static_cast<int>(std::ceil(rect.right())), static_cast<int>(std::ceil(rect.bottom()))));
}

// A hole drawn around: the pixels it needs antialiased, and the hole (or holes) inside them.
struct HoleFrame {
    QRect box;
    QPainterPath holes;
};

} // namespace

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

QPainterPath tourOutlinePath(const Box& rect, double radius, double width)
{
    const auto r = spotlightCornerRadius(rect, radius);
    if (!r) return {};
    // The stroke of a rounded rectangle is the ring between two of them: filled, it skips the stroker.
    const double half = width / 2;
    const QRectF hole(rect.x, rect.y, rect.width, rect.height);
    QPainterPath ring;
    ring.addRoundedRect(hole.adjusted(-half, -half, half, half), *r + half, *r + half);
    const QRectF inner = hole.adjusted(half, half, -half, -half);
    if (inner.width() > 0 && inner.height() > 0) {
        const double innerRadius = std::max(0.0, *r - half);
        ring.addRoundedRect(inner, innerRadius, innerRadius);
    }
    ring.setFillRule(Qt::OddEvenFill);
    return ring;
}

void paintTourVeil(QPainter& painter, const QRectF& bounds, const SpotlightSlots& slots, const QColor& colour)
{
    const QPainterPath a = tourHolePath(slots.a, slots.ra);
    const QPainterPath b = tourHolePath(slots.b, slots.rb);
    if (a.isEmpty() && b.isEmpty()) return painter.fillRect(bounds, colour);
    const QTransform toDevice = painter.transform();
    if (toDevice.type() > QTransform::TxScale) {
        QPainterPath veil;
        veil.addRect(bounds);
        return painter.fillPath(veil.subtracted(a.united(b)), colour);
    }

    // Worked out in device pixels: the plain rectangles and the antialiased frames then meet on
    // whole pixels, with no seam and no pixel blended twice.
    const QRect all = toDevice.mapRect(bounds).toAlignedRect();
    std::vector<HoleFrame> frames;
    for (const QPainterPath* hole : {&a, &b}) {
        if (hole->isEmpty()) continue;
        HoleFrame frame{coveringPixels(toDevice.mapRect(hole->boundingRect())), toDevice.map(*hole)};
        // Holes whose frames touch are cut as one opening (the slots often sit on the same control).
        if (!frames.empty() && frames.back().box.intersects(frame.box)) {
            frames.back().box |= frame.box;
            frames.back().holes = frames.back().holes.united(frame.holes);
        } else {
            frames.push_back(std::move(frame));
        }
    }

    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QRegion plain(all);
    for (const HoleFrame& frame : frames) plain -= QRegion(frame.box);
    for (const QRect& rect : plain) painter.fillRect(rect, colour);
    // Around each hole only its frame is rasterised antialiased; the hole's inside has no coverage
    // and costs nothing.
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const HoleFrame& frame : frames) {
        const QRect box = frame.box.intersected(all);
        if (box.isEmpty()) continue;
        QPainterPath around;
        around.addRect(box);
        if (box == frame.box) {
            around.addPath(frame.holes);
            around.setFillRule(Qt::OddEvenFill);
        } else {
            // A hole running past the overlay's edge: only the part inside is cut.
            around = around.subtracted(frame.holes);
        }
        painter.fillPath(around, colour);
    }
    painter.restore();
}

void paintTourOutlines(QPainter& painter, const SpotlightSlots& slots, int count, double width, const QColor& colour)
{
    // One fill each: two outlines that cross must both show where they cross.
    if (count >= 1) painter.fillPath(tourOutlinePath(slots.a, slots.ra, width), colour);
    if (count >= 2) painter.fillPath(tourOutlinePath(slots.b, slots.rb, width), colour);
}

} // namespace vorn
