#include "settings/colour/qt/ColourPaint.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace vorn {

QColor qColour(const Rgba& colour, double opacity)
{
    return QColor::fromRgbF(static_cast<float>(std::clamp(colour.red, 0.0, 1.0)), static_cast<float>(std::clamp(colour.green, 0.0, 1.0)),
                            static_cast<float>(std::clamp(colour.blue, 0.0, 1.0)),
                            static_cast<float>(std::clamp(colour.alpha * opacity, 0.0, 1.0)));
}

QColor outlineGrey(bool dark, double opacity)
{
    const int level = dark ? 246 : 30;
    QColor c(level, level, level);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

void paintStripHairline(QPainter& painter, const QRectF& rect, bool dark, double opacity)
{
    const QRectF inner = rect.adjusted(0.375, 0.375, -0.375, -0.375);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outlineGrey(dark, opacity), 0.75));
    painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
}

void paintKnob(QPainter& painter, const QPointF& centre, double diameter, const QColor& fill, double ringWidth,
               double shadowOpacity, double shadowRadius)
{
    const double r = diameter / 2;
    // The shadow: a soft disc one point lower.
    QRadialGradient shadow(centre + QPointF(0, 1), r + shadowRadius);
    shadow.setColorAt(r / (r + shadowRadius), QColor::fromRgbF(0, 0, 0, static_cast<float>(shadowOpacity)));
    shadow.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(centre + QPointF(0, 1), r + shadowRadius, r + shadowRadius);
    painter.setBrush(fill);
    painter.drawEllipse(centre, r, r);
    paintInnerCircle(painter, QRectF(centre.x() - r, centre.y() - r, diameter, diameter), Qt::white, ringWidth);
}

void paintInnerCircle(QPainter& painter, const QRectF& rect, const QColor& colour, double width)
{
    const QRectF inner = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, width));
    painter.drawEllipse(inner);
}

} // namespace vorn
