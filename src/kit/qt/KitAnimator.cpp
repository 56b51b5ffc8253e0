#include "kit/qt/KitAnimator.h"

#include <QWidget>

namespace vorn {

namespace {

std::function<double()>& sharedClock()
{
    static std::function<double()> clock;
    return clock;
}

} // namespace

double KitAnimator::now() const
{
    if (sharedClock()) return sharedClock()();
    return clock_.elapsed() / 1000.0;
}

void KitAnimator::setClock(std::function<double()> clock)
{
    sharedClock() = std::move(clock);
}

bool KitAnimator::hasClock()
{
    return static_cast<bool>(sharedClock());
}

KitAnimator::KitAnimator(QWidget* widget) : KitAnimator(widget, widget) {}

KitAnimator::KitAnimator(QWidget* widget, QObject* owner) : QObject(owner), widget_(widget)
{
    clock_.start();
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (widget_) widget_->update();
        const double at = now();
        std::erase_if(moving_, [at](const auto& moving) { return !moving(at); });
        if (moving_.empty()) timer_.stop();
    });
}

void KitAnimator::run(std::function<bool(double)> moving)
{
    moving_.push_back(std::move(moving));
    if (widget_) widget_->update();
    if (!timer_.isActive()) timer_.start();
}

} // namespace vorn
