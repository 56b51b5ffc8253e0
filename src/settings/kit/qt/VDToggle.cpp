#include "settings/kit/qt/VDToggle.h"

#include "settings/kit/ContentScale.h"
#include "settings/kit/HoverLooks.h"
#include "settings/kit/KitColour.h"
#include "settings/kit/qt/KitPainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

VDToggle::VDToggle(Binding<bool> value, QWidget* parent)
    : KitWidget(parent), value_(std::move(value)), knob_(value_.get() ? 1.0 : 0.0), animator_(new KitAnimator(this))
{
    setFixedSize(sizeHint());
}

void VDToggle::refresh()
{
    knob_.reset(value_.get() ? 1.0 : 0.0);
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
    const bool next = !value_.get();
    value_.set(next);
    // Whatever the binding made of it is what the switch shows.
    knob_.set(value_.get() ? 1.0 : 0.0, animator_->now(), Transaction::animated(Animation::spring(0.28, 0.8)));
    animator_->run([this](double now) { return knob_.isAnimating(now); });
}

void VDToggle::paintEvent(QPaintEvent*)
{
    const KitEnvironment env = environment();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kContentScale, kContentScale);
    const bool on = value_.get();
    const ToggleLook look = toggleLook(on, env.dark);
    if (!isEnabled()) painter.setOpacity(0.45);
    const QRectF track(0, 0, 50, 30);
    painter.fillPath(roundedPath(track, 15), toQColor(look.track));
    const double x = 3 + 20 * knobPosition();
    const QRectF knob(x, 3, 24, 24);
    paintShadow(painter, knob, 12, {black(0.25), 1.5, 0.5});
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(look.knob));
    painter.drawEllipse(knob);
    if (look.knobBorder.alpha > 0) paintInnerBorder(painter, knob, 12, {1, look.knobBorder, 0}, env.dark);
}

} // namespace vorn
