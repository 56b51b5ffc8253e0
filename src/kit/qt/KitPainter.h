#pragma once
// Paints the kit's plain paint descriptions with QPainter: layer stacks, inner borders, soft shadows,
// design-system surfaces, and text in the settings window's fonts. Painters passed in are already
// scaled to content units.

#include "kit/KitPaint.h"
#include "kit/SurfacePaint.h"
#include "toolkit/render/QtPaint.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QString>

#include <string>
#include <vector>

class QPainter;
class QPaintDevice;

namespace vorn {

// With the renderer's toQColor(Rgba): the colour at `extraOpacity` of its own alpha.
QColor toQColor(const Rgba& colour, double extraOpacity);

// Fills `shape` with each layer in turn.
void paintLayers(QPainter& painter, const QPainterPath& shape, const std::vector<KitLayer>& layers, bool dark);
// The same for a plain rectangle.
void paintLayers(QPainter& painter, const QRectF& rect, const std::vector<KitLayer>& layers, bool dark);
void paintFill(QPainter& painter, const QPainterPath& shape, const KitFill& fill, bool dark);
// Borders inside the shape's outline (the outline inset by width / 2). Works for rounded rectangles.
void paintInnerBorder(QPainter& painter, const QRectF& rect, double radius, const KitBorder& border, bool dark);
// A soft drop shadow of the shape.
void paintShadow(QPainter& painter, const QRectF& rect, double radius, const KitShadow& shadow);

// The whole design-system surface of a role in a rounded rectangle (radius ≥ half the height gives a
// capsule).
void paintSurface(QPainter& painter, const QRectF& rect, double radius, const SurfacePaint& paint, bool dark);

QPainterPath roundedPath(const QRectF& rect, double radius);

// The system font at a size in content units (shows at size × 1.12 pixels) and a CSS weight.
QFont kitFont(const QPaintDevice* device, double contentSize, int weight);
QString qs(const std::string& text);

} // namespace vorn
