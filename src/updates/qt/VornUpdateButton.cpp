#include "updates/qt/VornUpdateButton.h"

#include "kit/qt/KitAnimator.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vorn {

VornUpdateButton::VornUpdateButton(QString title, QWidget* parent)
    : VornUpdateFace(std::move(title), parent),
      cursor_([] { QGuiApplication::setOverrideCursor(Qt::PointingHandCursor); }, [] { QGuiApplication::restoreOverrideCursor(); })
{
    setFocusPolicy(Qt::NoFocus);
}

double VornUpdateButton::hoverNow() const
{
    return hover_.value(animator().now());
}

double VornUpdateButton::pressDarkening() const
{
    return press_.value(animator().now());
}

void VornUpdateButton::setPointerOver(bool over, bool animated)
{
    const double now = animator().now();
    if (animated) {
        hover_.set(over ? 1.0 : 0.0, now, Transaction::animated(Animation::easeOut(0.14)));
        animator().run([this](double at) { return hover_.isAnimating(at); });
    } else {
        hover_.reset(over ? 1.0 : 0.0);
    }
    if (over) cursor_.enter();
    else cursor_.leave();
    update();
}

void VornUpdateButton::enterEvent(QEnterEvent* event)
{
    VornUpdateFace::enterEvent(event);
    setPointerOver(true, true);
}

void VornUpdateButton::leaveEvent(QEvent* event)
{
    VornUpdateFace::leaveEvent(event);
    pressed_ = false;
    setPointerOver(false, true);
}

void VornUpdateButton::hideEvent(QHideEvent* event)
{
    VornUpdateFace::hideEvent(event);
    if (hover_.target() > 0 || cursor_.hovering()) setPointerOver(false, false);
}

void VornUpdateButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return event->ignore();
    pressed_ = true;
    press_.set(0.08, animator().now(), Transaction::animated(Animation::easeOut(0.12)));
    animator().run([this](double at) { return press_.isAnimating(at); });
}

void VornUpdateButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return event->ignore();
    const bool wasPressed = pressed_;
    pressed_ = false;
    press_.set(0.0, animator().now(), Transaction::animated(Animation::easeOut(0.12)));
    animator().run([this](double at) { return press_.isAnimating(at); });
    if (wasPressed && rect().contains(event->position().toPoint()) && action_) {
        const std::function<void()> action = action_;
        action();
    }
}

void VornUpdateButton::paintEvent(QPaintEvent*)
{
    holdHover(hoverNow());
    QPainter painter(this);
    paintFrame(painter);
    const double dark = pressDarkening();
    if (dark > 0) {
        // The face's capsule, darkened while held.
        const QSizeF face(width() - 12, height() - 14);
        QPainterPath capsule;
        const QRectF rect((width() - face.width()) / 2, 6, face.width(), face.height());
        capsule.addRoundedRect(rect, rect.height() / 2, rect.height() / 2);
        painter.fillPath(capsule, QColor::fromRgbF(0, 0, 0, float(dark)));
    }
}

} // namespace vorn
