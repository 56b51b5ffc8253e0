/*
 * Paints a rounded backdrop and fades a breathing glow in or out over it. setGlow starts the fade
 * and keeps the animator running for as long as the glow is on or still changing. Each paint works
 * out the look from the fade and the controls' clock, laying down shadow, body, then wash and rim.
 */
#include "updates/qt/VornBadgeSurface.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/FloatingGlass.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "updates/qt/VornFrameClock.h"

#include <QPainter>

#include <cmath>

namespace vorn {

VornBadgeSurface::VornBadgeSurface(std::optional<double> cornerRadius, QWidget* parent)
    : KitWidget(parent), cornerRadius_(cornerRadius)
{
    // Mouse events pass through to whatever lies beneath the backdrop.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VornBadgeSurface::setGlow(bool glow)
{
    // A repeated value must not restart the fade or add another frame callback.
    if (glow == glow_) return;
    glow_ = glow;
    glowAmount_.set(glow ? 1.0 : 0.0, animator().now(), Transaction::animated(Animation::easeInOut(0.4)));
    // While it glows it breathes, so it keeps asking for frames.
    animator().run([this](double at) { return glow_ || glowAmount_.isAnimating(at); });
}

void VornBadgeSurface::paintSurfaceInto(QPainter& painter, const QRectF& rect) const
{
    const KitEnvironment env = environment();
    const double radius = cornerRadius_ ? *cornerRadius_ : rect.height() / 2;
    const QPainterPath shape = roundedPath(rect, radius);
    const Rgba ink = primaryInk(env.dark);
    const double glow = glowAmount_.value(animator().now());
    // 0 at the low point of the breath, 1 at the high point: 2 s each way.
    const double breathe = 0.5 - 0.5 * std::cos(updateControlsClock() * M_PI / 2);
    if (glow > 0) {
        // At full glow the opacity runs between 0.18 and 0.5; one second into a breath it is 0.34.
        const double opacity = 0.18 + (0.5 - 0.18) * breathe;
        paintShadow(painter, rect, radius, {withOpacity(ink, opacity * glow), 7 + 8 * breathe, 0});
    }
    // The ordinary shadow gives way as the glow comes in: at a glow of 0.25 its opacity is 0.105,
    // and at 1 it is left out.
    if (glow < 1) paintShadow(painter, rect, radius, {black(0.14 * (1 - glow)), 8, 3});
    if (env.material == VornMaterial::plain) {
        // The control background: the window's own greys.
        painter.fillPath(shape, env.dark ? QColor(30, 30, 30) : QColor(255, 255, 255));
        painter.strokePath(shape, QPen(toQColor(ink, 0.1), 0.75));
    } else {
        paintFloatingGlass(painter, rect, radius, VornBacking::inWindow, env);
    }
    if (glow > 0) {
        QLinearGradient wash(rect.topLeft(), rect.topRight());
        wash.setColorAt(0, toQColor(ink, (0.1 + 0.1 * breathe) * glow));
        wash.setColorAt(1, toQColor(ink, 0.02 * glow));
        painter.fillPath(shape, wash);
        painter.strokePath(shape, QPen(toQColor(ink, (0.45 + 0.4 * breathe) * glow), 1));
    }
}

void VornBadgeSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    paintSurfaceInto(painter, QRectF(QPointF(0, 0), contentSize()));
}

} // namespace vorn
