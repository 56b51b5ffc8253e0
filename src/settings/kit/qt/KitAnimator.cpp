#include "settings/kit/qt/KitAnimator.h"

#include <QWidget>

namespace vorn {

KitAnimator::KitAnimator(QWidget* widget) : QObject(widget), widget_(widget)
{
    clock_.start();
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] {
        widget_->update();
        const double at = now();
        std::erase_if(moving_, [at](const auto& moving) { return !moving(at); });
        if (moving_.empty()) timer_.stop();
    });
}

void KitAnimator::run(std::function<bool(double)> moving)
{
    moving_.push_back(std::move(moving));
    widget_->update();
    if (!timer_.isActive()) timer_.start();
}

} // namespace vorn
