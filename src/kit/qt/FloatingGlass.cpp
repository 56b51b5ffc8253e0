#include "kit/qt/FloatingGlass.h"

#include "kit/SurfacePaint.h"
#include "kit/qt/KitPainter.h"

#include <QPainter>

namespace vorn {

void paintFloatingGlass(QPainter& painter, const QRectF& rect, double radius, VornBacking backing, const KitEnvironment& env)
{
    const QPainterPath shape = roundedPath(rect, radius);
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    QPainterPath whole;
    whole.addRect(rect);
    paintLayers(painter, whole, floatingFillPaint(backing, env.material, env.transparency, env.dark), env.dark);
    painter.restore();
    // The surface reads the material around the glass, as the environment gives it here.
    const SurfacePaint card = surfacePaint(VDRole::card, env.material, env.dark);
    paintLayers(painter, shape, card.fills, env.dark);
    for (const KitBorder& border : card.borders) paintInnerBorder(painter, rect, radius, border, env.dark);
}

} // namespace vorn
