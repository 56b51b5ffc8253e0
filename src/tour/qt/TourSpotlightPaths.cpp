#include "tour/qt/TourSpotlightPaths.h"

#include "kit/qt/KitPainter.h"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vorn {

namespace {

// The whole device pixels that cover `rect`, one more on each side for the antialiased edge.
QRect coveringPixels(const QRectF& rect)
{
    return QRect(QPoint(static_cast<int>(std::floor(rect.left())) - 1, static_cast<int>(std::floor(rect.top())) - 1),
                 QPoint(static_cast<int>(std::ceil(rect.right())), static_cast<int>(std::ceil(rect.bottom()))));
}

// Qt blends a translucent fill of more than a few dozen spans on its thread pool, and waking the
// pool costs the painting thread more than the blend itself. Rectangles go in bands short enough to
// stay here; antialiased shapes are filled in Source mode into a cleared scratch image and drawn
// from there, and neither of those goes to the pool.
constexpr int kBandRows = 64;

void fillRectInBands(QPainter& painter, const QRect& rect, const QColor& colour)
{
    for (int y = rect.top(); y <= rect.bottom(); y += kBandRows)
        painter.fillRect(QRect(rect.left(), y, rect.width(), std::min(kBandRows, rect.bottom() + 1 - y)), colour);
}

// `shape` and `box` in the painter's device pixels, with no transform set.
void fillShapeThroughScratch(QPainter& painter, const QPainterPath& shape, const QRect& box, const QColor& colour)
{
    if (box.isEmpty()) return;
    thread_local QImage scratch;
    if (scratch.width() < box.width() || scratch.height() < box.height())
        scratch = QImage(std::max(scratch.width(), box.width()), std::max(scratch.height(), box.height()),
                         QImage::Format_ARGB32_Premultiplied);
    // Only the part used is cleared (by hand: QImage::fill would go to the pool too).
    for (int y = 0; y < box.height(); ++y) std::memset(scratch.scanLine(y), 0, static_cast<std::size_t>(box.width()) * 4);
    {
        QPainter fill(&scratch);
        fill.setRenderHint(QPainter::Antialiasing);
        fill.setCompositionMode(QPainter::CompositionMode_Source);
        fill.translate(-box.left(), -box.top());
        fill.fillPath(shape, colour);
    }
    painter.drawImage(box.topLeft(), scratch, QRect(QPoint(0, 0), box.size()));
}

// Sets the painter to draw in the device's own pixels (whatever its pixel ratio) and gives the
// transform from the painter's former units to them. Call inside save() and restore().
QTransform toDevicePixels(QPainter& painter)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const QTransform toDevice = painter.transform() * QTransform::fromScale(ratio, ratio);
    painter.setTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
    return toDevice;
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
    if (painter.transform().type() > QTransform::TxScale) {
        QPainterPath veil;
        veil.addRect(bounds);
        return painter.fillPath(veil.subtracted(a.united(b)), colour);
    }
    painter.save();
    const QTransform toDevice = toDevicePixels(painter);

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

    painter.setRenderHint(QPainter::Antialiasing, false);
    QRegion plain(all);
    for (const HoleFrame& frame : frames) plain -= QRegion(frame.box);
    for (const QRect& rect : plain) fillRectInBands(painter, rect, colour);
    // Around each hole only its frame is rasterised antialiased; the hole's inside has no coverage
    // and costs nothing.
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
        fillShapeThroughScratch(painter, around, box, colour);
    }
    painter.restore();
}

void paintTourOutlines(QPainter& painter, const SpotlightSlots& slots, int count, double width, const QColor& colour)
{
    painter.save();
    const QTransform toDevice = toDevicePixels(painter);
    // One fill each: two outlines that cross must both show where they cross.
    for (int i = 0; i < std::min(count, 2); ++i) {
        const QPainterPath ring = toDevice.map(i == 0 ? tourOutlinePath(slots.a, slots.ra, width) : tourOutlinePath(slots.b, slots.rb, width));
        if (ring.isEmpty()) continue;
        const QRect box = coveringPixels(ring.boundingRect());
        // Nothing the tour shows is this large; a runaway size is filled directly, not buffered.
        if (box.width() > 16384 || box.height() > 16384) painter.fillPath(ring, colour);
        else fillShapeThroughScratch(painter, ring, box, colour);
    }
    painter.restore();
}

} // namespace vorn
