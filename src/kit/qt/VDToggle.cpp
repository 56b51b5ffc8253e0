#include "kit/qt/VDToggle.h"

#include "kit/ContentScale.h"
#include "kit/HoverLooks.h"
#include "kit/KitColour.h"
#include "kit/qt/KitPainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

VDToggle::VDToggle(Binding<bool> value, QWidget* parent)
    : KitWidget(parent), value_(std::move(value)), knob_(value_.get() ? 1.0 : 0.0), animator_(new KitAnimator(this))
{
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::TabFocus);
}

void VDToggle::refresh()
{
    const bool wasOn = knob_.target() > 0.5;
    knob_.reset(value_.get() ? 1.0 : 0.0);
    update();
    if (wasOn != value_.get()) {
        QAccessible::State changed;
        changed.checked = true;
        kitAccessibleStateChanged(this, changed);
    }
}

void VDToggle::flip()
{
    if (!isEnabled()) return;
    const bool before = value_.get();
    value_.set(!before);
    // Whatever the binding made of it is what the switch shows.
    knob_.set(value_.get() ? 1.0 : 0.0, animator_->now(), Transaction::animated(Animation::spring(0.28, 0.8)));
    animator_->run([this](double now) { return knob_.isAnimating(now); });
    if (value_.get() != before) {
        QAccessible::State changed;
        changed.checked = true;
        kitAccessibleStateChanged(this, changed);
    }
}

bool VDToggle::keyActivate()
{
    flip();
    return true;
}

std::optional<KitWidget::FocusRing> VDToggle::focusRing() const
{
    return FocusRing{QRectF(0, 0, 50 * scale_, 30 * scale_), 15 * scale_};
}

KitAccessibleFacts VDToggle::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = QAccessible::CheckBox;
    facts.checkable = true;
    facts.checked = value_.get();
    facts.value = value_.get() ? QStringLiteral("On") : QStringLiteral("Off");
    facts.actions = {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction(),
                     QAccessibleActionInterface::setFocusAction()};
    facts.disabled = !isEnabled();
    return facts;
}

void VDToggle::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::toggleAction() || action == QAccessibleActionInterface::pressAction()) flip();
}

void VDToggle::setScale(double scale)
{
    scale_ = scale;
    setFixedSize(sizeHint());
    resting_.invalidate();
    update();
}

double VDToggle::knobPosition() const
{
    return knob_.value(animator_->now());
}

bool VDToggle::animating() const
{
    return knob_.isAnimating(animator_->now());
}

void VDToggle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled() || !rect().contains(event->position().toPoint()))
        return event->ignore();
    flip();
}

void VDToggle::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    const bool on = value_.get();
    const double position = knobPosition();
    const bool enabled = isEnabled();
    auto paint = [&](QPainter& picture) {
        const ToggleLook look = toggleLook(on, env.dark);
        picture.scale(scale_, scale_);
        if (!enabled) picture.setOpacity(0.45);
        const QRectF track(0, 0, 50, 30);
        picture.fillPath(roundedPath(track, 15), toQColor(look.track));
        const QRectF knob(3 + 20 * position, 3, 24, 24);
        paintShadow(picture, knob, 12, {black(0.25), 1.5, 0.5});
        picture.setPen(Qt::NoPen);
        picture.setBrush(toQColor(look.knob));
        picture.drawEllipse(knob);
        if (look.knobBorder.alpha > 0) paintInnerBorder(picture, knob, 12, {1, look.knobBorder, 0}, env.dark);
    };
    if (animating()) {
        // A sliding knob is drawn as it goes; at rest the switch is a picture.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kContentScale, kContentScale);
        paint(painter);
        return;
    }
    resting_.draw(painter, *this, {on ? 1.0 : 0.0, position, env.dark ? 1.0 : 0.0, enabled ? 1.0 : 0.0}, paint);
}

} // namespace vorn
