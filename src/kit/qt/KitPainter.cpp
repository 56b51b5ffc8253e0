#include "kit/qt/KitPainter.h"

#include "kit/ContentScale.h"
#include "kit/OpaqueLayers.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPaintDevice>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <variant>

namespace vorn {

QColor toQColor(const Rgba& c, double extraOpacity)
{
    return toQColor(Rgba{c.red, c.green, c.blue, c.alpha * extraOpacity});
}

namespace {

QPointF unitPoint(const QRectF& rect, Vec2 unit)
{
    return {rect.x() + unit.x * rect.width(), rect.y() + unit.y * rect.height()};
}

QBrush brushOf(const KitFill& fill, const QRectF& rect, bool dark)
{
    if (const auto* colour = std::get_if<Rgba>(&fill)) return toQColor(*colour);
    if (const auto* linear = std::get_if<UnitLinearGradient>(&fill)) {
        QLinearGradient gradient(unitPoint(rect, linear->start), unitPoint(rect, linear->end));
        for (const GradientStop& stop : linear->stops) gradient.setColorAt(std::clamp(stop.location, 0.0, 1.0), toQColor(stop.colour));
        return gradient;
    }
    if (const auto* radial = std::get_if<UnitRadialGradient>(&fill)) {
        QRadialGradient gradient(unitPoint(rect, radial->centre), std::max(radial->endRadius, 0.001));
        for (const GradientStop& stop : radial->stops) gradient.setColorAt(std::clamp(stop.location, 0.0, 1.0), toQColor(stop.colour));
        return gradient;
    }
    return toQColor(materialBase(dark));
}

} // namespace

QPainterPath roundedPath(const QRectF& rect, double radius)
{
    QPainterPath path;
    const double r = std::max(0.0, std::min(radius, std::min(rect.width(), rect.height()) / 2));
    path.addRoundedRect(rect, r, r);
    return path;
}

namespace {

constexpr int kBandRows = 64; // the most device rows the raster engine blends on the calling thread

// Fills a tall shape band by band under a clip, for the same reason as fillInBands below.
void fillPathInBands(QPainter& painter, const QPainterPath& shape, const QBrush& brush)
{
    const QTransform toDevice = painter.transform();
    const QRectF device = toDevice.mapRect(shape.boundingRect());
    if (device.height() <= kBandRows || toDevice.type() > QTransform::TxScale)
        return painter.fillPath(shape, brush);
    const int left = static_cast<int>(std::floor(device.left())) - 1;
    const int right = static_cast<int>(std::ceil(device.right())) + 1;
    for (int y = static_cast<int>(std::floor(device.top())); y < device.bottom(); y += kBandRows) {
        painter.save();
        // The band's clip in whole device rows (set without the scale), so neighbours never overlap.
        painter.resetTransform();
        painter.setClipRect(QRect(left, y, right - left, kBandRows), Qt::IntersectClip);
        painter.setTransform(toDevice);
        painter.fillPath(shape, brush);
        painter.restore();
    }
}

// A stroke is the fill of its outline, so a tall one is banded the same way.
void strokeInBands(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    if (painter.transform().mapRect(path.boundingRect()).height() <= kBandRows) return painter.strokePath(path, pen);
    QPainterPathStroker stroker(pen);
    fillPathInBands(painter, stroker.createStroke(path), pen.brush());
}

} // namespace

void paintFill(QPainter& painter, const QPainterPath& shape, const KitFill& fill, bool dark)
{
    fillPathInBands(painter, shape, brushOf(fill, shape.boundingRect(), dark));
}

void paintLayers(QPainter& painter, const QPainterPath& shape, const std::vector<KitLayer>& layers, bool dark)
{
    for (const KitLayer& layer : layers) {
        if (layer.plusLighter) {
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
            paintFill(painter, shape, layer.fill, dark);
            painter.restore();
        } else {
            paintFill(painter, shape, layer.fill, dark);
        }
    }
}

namespace {

// Fills `rect` with `brush` in bands of at most 64 device rows. The raster engine hands a fill of
// more rows to its worker threads, and for a window-sized gradient the hand-over costs more than
// the pixels (most of all on a busy machine). The bands meet on whole device rows, so no seam shows.
void fillInBands(QPainter& painter, const QRectF& rect, const QBrush& brush)
{
    constexpr int kRows = kBandRows;
    const QTransform toDevice = painter.transform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m22() <= 0) return painter.fillRect(rect, brush);
    const QRectF device = toDevice.mapRect(rect);
    if (device.height() <= kRows) return painter.fillRect(rect, brush);
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrushOrigin(0, 0);
    // The brush was made in content units: carry it into device pixels.
    QBrush deviceBrush = brush;
    deviceBrush.setTransform(brush.transform() * toDevice);
    const int left = static_cast<int>(std::lround(device.left()));
    const int right = static_cast<int>(std::lround(device.right()));
    const int top = static_cast<int>(std::lround(device.top()));
    const int bottom = static_cast<int>(std::lround(device.bottom()));
    for (int y = top; y < bottom; y += kRows)
        painter.fillRect(QRect(left, y, right - left, std::min(kRows, bottom - y)), deviceBrush);
    painter.restore();
}

} // namespace

void paintLayers(QPainter& painter, const QRectF& rect, const std::vector<KitLayer>& layers, bool dark)
{
    // A rectangle fills through the raster engine's rectangle path, far cheaper than a path's spans,
    // and an opaque stack that folds into one fill is written once without blending.
    if (const auto flat = flattenOpaque(layers, dark)) return fillInBands(painter, rect, brushOf(*flat, rect, dark));
    for (const KitLayer& layer : layers) {
        if (layer.plusLighter) {
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
            fillInBands(painter, rect, brushOf(layer.fill, rect, dark));
            painter.restore();
        } else {
            fillInBands(painter, rect, brushOf(layer.fill, rect, dark));
        }
    }
}

void paintInnerBorder(QPainter& painter, const QRectF& rect, double radius, const KitBorder& border, bool dark)
{
    const double w = border.width;
    const QRectF inset = rect.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    if (inset.width() <= 0 || inset.height() <= 0) return;
    const QPainterPath line = roundedPath(inset, std::max(0.0, radius - w / 2));
    painter.save();
    if (border.blur > 0) {
        // A soft inner shade: widening strokes at falling opacity, clipped to the shape.
        painter.setClipPath(roundedPath(rect, radius), Qt::IntersectClip);
        const double opacity = painter.opacity();
        for (int step = 2; step >= 0; --step) {
            QPen pen(brushOf(border.paint, rect, dark), w + step * border.blur, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            painter.setOpacity(opacity * (step == 0 ? 0.6 : 0.2));
            strokeInBands(painter, line, pen);
        }
    } else {
        QPen pen(brushOf(border.paint, rect, dark), w, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        strokeInBands(painter, line, pen);
    }
    painter.restore();
}

void paintShadow(QPainter& painter, const QRectF& rect, double radius, const KitShadow& shadow)
{
    if (!shadow.visible()) return;
    // A Gaussian of the shape, approximated by widening copies that sum to the colour; wide shadows
    // take more copies so their edge fades instead of showing steps.
    const int kSteps = std::clamp(static_cast<int>(std::ceil(shadow.radius / 3)), 6, 16);
    painter.save();
    painter.setPen(Qt::NoPen);
    const QRectF moved = rect.translated(0, shadow.offsetY);
    for (int i = kSteps; i >= 1; --i) {
        const double spread = shadow.radius * i / kSteps;
        QColor colour = toQColor(shadow.colour);
        colour.setAlphaF(static_cast<float>(shadow.colour.alpha / kSteps));
        painter.setBrush(colour);
        painter.drawPath(roundedPath(moved.adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2), radius + spread / 2));
    }
    painter.restore();
}

void paintSurface(QPainter& painter, const QRectF& rect, double radius, const SurfacePaint& paint, bool dark)
{
    paintShadow(painter, rect, radius, paint.shadow);
    paintLayers(painter, roundedPath(rect, radius), paint.fills, dark);
    for (const KitBorder& border : paint.borders) paintInnerBorder(painter, rect, radius, border, dark);
}

QFont kitFont(const QPaintDevice* device, double contentSize, int weight)
{
    QFont font = QApplication::font();
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
    font.setPointSizeF(std::max(contentSize, 1.0) * 72.0 / dpi);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace vorn
