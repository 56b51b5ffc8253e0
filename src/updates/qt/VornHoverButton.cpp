#include "updates/qt/VornHoverButton.h"

#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPressableFacts.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace vorn {

VornHoverButton::VornHoverButton(QWidget* parent)
    : KitWidget(parent), cursor_([] { QGuiApplication::setOverrideCursor(Qt::PointingHandCursor); },
                                 [] { QGuiApplication::restoreOverrideCursor(); })
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

Animation VornHoverButton::hoverAnimation() const
{
    return Animation::easeOut(0.14);
}

double VornHoverButton::hover() const
{
    return hover_.value(animator().now());
}

double VornHoverButton::pressDarkening() const
{
    return press_.value(animator().now());
}

void VornHoverButton::setActive(bool active)
{
    if (active == active_) return;
    active_ = active;
    // A button that stops acting under the pointer gives back the cursor it pushed.
    if (!active_) cursor_.leave();
    else if (hovered_) cursor_.enter();
    update();
}

void VornHoverButton::setPointerOver(bool over, bool animated)
{
    if (over == hovered_) return;
    hovered_ = over;
    const double now = animator().now();
    if (animated) {
        hover_.set(over ? 1.0 : 0.0, now, Transaction::animated(hoverAnimation()));
        animator().run([this](double at) { return hover_.isAnimating(at); });
    } else {
        hover_.reset(over ? 1.0 : 0.0);
    }
    if (over && active_) cursor_.enter();
    else cursor_.leave(); // pops only what this button pushed
    update();
}

void VornHoverButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setPointerOver(true, true);
}

void VornHoverButton::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setPointerOver(false, true);
    pressed_ = false;
}

void VornHoverButton::hideEvent(QHideEvent* event)
{
    KitWidget::hideEvent(event);
    // Leaving the screen while hovered: at rest at once, the cursor given back once.
    setPointerOver(false, false);
}

void VornHoverButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return event->ignore();
    pressed_ = true;
    press_.set(0.08, animator().now(), Transaction::animated(Animation::easeOut(0.12)));
    animator().run([this](double at) { return press_.isAnimating(at); });
}

void VornHoverButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return event->ignore();
    const bool wasPressed = pressed_;
    pressed_ = false;
    press_.set(0.0, animator().now(), Transaction::animated(Animation::easeOut(0.12)));
    animator().run([this](double at) { return press_.isAnimating(at); });
    if (wasPressed && rect().contains(event->position().toPoint())) click();
}

KitAccessibleFacts VornHoverButton::accessibleFacts() const
{
    return kitPressableFacts(QAccessible::Button, accessibleName().isEmpty() ? toolTip() : accessibleName(), active_ && isEnabled());
}

void VornHoverButton::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction()) click();
}

void VornHoverButton::click()
{
    if (!active_) return;
    clicked();
    if (action_) {
        // The action may take this button away (a new row); it runs last.
        const std::function<void()> action = action_;
        action();
    }
}

} // namespace vorn
