#include "settings/kit/qt/KitAnimator.h"

#include <QWidget>

namespace vorn {

KitAnimator::KitAnimator(QWidget* widget) : QObject(widget), widget_(widget)
{
    clock_.start();
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, [this] {
        widget_->update();
        if (!moving_ || !moving_(now())) timer_.stop();
    });
}

void KitAnimator::run(std::function<bool(double)> moving)
{
    moving_ = std::move(moving);
    widget_->update();
    if (!timer_.isActive()) timer_.start();
}

} // namespace vorn
