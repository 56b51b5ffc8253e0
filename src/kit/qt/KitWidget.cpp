#include "kit/qt/KitWidget.h"

#include "kit/ContentScale.h"
#include "kit/KitColour.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

#include <cmath>

namespace vorn {

KitWidget::KitWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover);
    installKitAccessibility();
}

bool KitWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The ring is drawn over whatever the control painted, so no control paints it itself.
    if (event->type() == QEvent::Paint && showsKeyboardFocus()) {
        if (const auto ring = focusRing()) {
            const bool dark = environment().dark;
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(kContentScale, kContentScale);
            const QRectF shape = ring->shape.adjusted(1, 1, -1, -1);
            QPen pen(toQColor(tint(dark, 0.85)), 2);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(roundedPath(shape, std::max(0.0, ring->radius - 1)));
        }
    }
    return handled;
}

KitWidget::FocusRing KitWidget::capsuleRing() const
{
    const QRectF whole(QPointF(0, 0), contentSize());
    return FocusRing{whole, whole.height() / 2};
}

void KitWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    keyboardFocus_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
                     || reason == Qt::OtherFocusReason;
    update();
}

void KitWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    keyboardFocus_ = false;
    update();
}

void KitWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return QWidget::keyPressEvent(event);
    bool used = false;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: used = isEnabled() && keyActivate(); break;
    case Qt::Key_Left: used = isEnabled() && keyMove(layoutDirection() == Qt::RightToLeft ? 1 : -1, 0); break;
    case Qt::Key_Right: used = isEnabled() && keyMove(layoutDirection() == Qt::RightToLeft ? -1 : 1, 0); break;
    case Qt::Key_Up: used = isEnabled() && keyMove(0, -1); break;
    case Qt::Key_Down: used = isEnabled() && keyMove(0, 1); break;
    default: break;
    }
    if (used) {
        keyboardFocus_ = true;
        event->accept();
        update();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KitWidget::setEnvironmentValues(const KitEnvironmentValues& values)
{
    values_ = values;
    update();
    for (QWidget* child : findChildren<QWidget*>()) child->update();
}

KitEnvironment KitWidget::environment() const
{
    return kitEnvironmentAt(this);
}

void KitWidget::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Disabled controls ignore hover.
    if (!isEnabled() || hovering_) return;
    setHovering(true);
}

void KitWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!hovering_) return;
    setHovering(false);
}

void KitWidget::setHovering(bool hovering)
{
    hovering_ = hovering;
    KitAnimator& driver = animator();
    const double now = driver.now();
    if (hoverSeconds_ > 0) {
        hoverAmount_.set(hovering ? 1.0 : 0.0, now, Transaction::animated(Animation::easeOut(hoverSeconds_)));
        driver.run([this](double at) { return hoverAmount_.isAnimating(at); });
    } else {
        hoverAmount_.reset(hovering ? 1.0 : 0.0);
    }
    hoverChanged();
}

double KitWidget::hoverAmount() const
{
    return animator_ ? hoverAmount_.value(animator_->now()) : hoverAmount_.target();
}

KitAnimator& KitWidget::animator() const
{
    if (!animator_) animator_ = new KitAnimator(const_cast<KitWidget*>(this));
    return *animator_;
}

QSizeF KitWidget::contentSize() const
{
    return {toContent(width()), toContent(height())};
}

QSize KitWidget::pixels(double width, double height)
{
    return {static_cast<int>(std::ceil(toPixels(width))), static_cast<int>(std::ceil(toPixels(height)))};
}

KitEnvironment kitEnvironmentAt(const QWidget* widget)
{
    KitEnvironment environment;
    KitEnvironmentValues found;
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        const auto* kit = dynamic_cast<const KitWidget*>(at);
        if (!kit) continue;
        const KitEnvironmentValues& v = const_cast<KitWidget*>(kit)->environmentValues();
        if (!found.dark && v.dark) found.dark = v.dark;
        if (!found.material && v.material) found.material = v.material;
        if (!found.transparency && v.transparency) found.transparency = v.transparency;
        if (!found.density && v.density) found.density = v.density;
        if (!found.captionLimit && v.captionLimit) found.captionLimit = v.captionLimit;
        if (!found.searchScope && v.searchScope) found.searchScope = v.searchScope;
        if (!found.inGlowCard && v.inGlowCard) found.inGlowCard = v.inGlowCard;
    }
    if (found.dark) environment.dark = *found.dark;
    if (found.material) environment.material = *found.material;
    if (found.transparency) environment.transparency = *found.transparency;
    if (found.density) environment.density = *found.density;
    environment.captionLimit = found.captionLimit;
    if (found.searchScope) environment.searchScope = *found.searchScope;
    if (found.inGlowCard) environment.inGlowCard = *found.inGlowCard;
    return environment;
}

} // namespace vorn
