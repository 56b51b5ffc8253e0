#include "settings/root/qt/DuziEntrance.h"

#include "kit/ContentScale.h"
#include "kit/qt/KitAnimator.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vorn {

DuziEntrance* DuziEntrance::enter(QWidget* widget, const Animation& animation, double offset)
{
    return new DuziEntrance(widget, true, animation, offset);
}

DuziEntrance* DuziEntrance::leave(QWidget* widget, const Animation& animation, double offset)
{
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return new DuziEntrance(widget, false, animation, offset);
}

DuziEntrance::DuziEntrance(QWidget* widget, bool entering, const Animation& animation, double offset)
    : QObject(widget), widget_(widget), entering_(entering), offset_(offset), shown_(entering ? 0.0 : 1.0),
      effect_(new QGraphicsOpacityEffect), animator_(new KitAnimator(widget, this))
{
    // A widget plays one entrance or exit at a time: a newer one takes over from where it is.
    for (QObject* child : widget->children())
        if (auto* other = dynamic_cast<DuziEntrance*>(child); other && other != this && !other->done_) {
            shown_.reset(other->shown());
            other->done_ = true;
            other->widget_->move(other->widget_->pos() - QPoint(0, static_cast<int>(std::lround(toPixels(other->appliedOffset_)))));
            other->appliedOffset_ = 0;
            other->deleteLater();
        }
    widget->setGraphicsEffect(effect_);
    const double now = animator_->now();
    shown_.set(entering ? 1.0 : 0.0, now, Transaction::animated(animation));
    apply(now);
    animator_->run([this](double at) { return step(at); });
}

double DuziEntrance::shown() const
{
    return std::clamp(shown_.value(animator_->now()), 0.0, 1.0);
}

bool DuziEntrance::running() const
{
    return !done_;
}

void DuziEntrance::apply(double now)
{
    if (!widget_) return;
    const double shown = std::clamp(shown_.value(now), 0.0, 1.0);
    effect_->setOpacity(shown);
    const double offset = offset_ * (1 - shown_.value(now));
    const int pixels = static_cast<int>(std::lround(toPixels(offset)));
    const int applied = static_cast<int>(std::lround(toPixels(appliedOffset_)));
    if (pixels != applied) widget_->move(widget_->pos() + QPoint(0, pixels - applied));
    appliedOffset_ = offset;
}

bool DuziEntrance::step(double now)
{
    if (done_ || !widget_) return false;
    apply(now);
    if (shown_.isAnimating(now)) return true;
    done_ = true;
    if (entering_) {
        // Drawn as it is from now on: no effect keeps rendering it through a pixmap.
        widget_->setGraphicsEffect(nullptr);
        deleteLater();
    } else {
        widget_->hide();
        widget_->deleteLater();
    }
    return false;
}

} // namespace vorn
