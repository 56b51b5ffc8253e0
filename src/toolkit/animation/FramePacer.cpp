#include "toolkit/animation/FramePacer.h"

#include <algorithm>

namespace vorn {

double FramePacer::displayInterval(double refreshRate)
{
    if (!(refreshRate >= 24 && refreshRate <= 240))
        return 1.0 / 60;
    return 1.0 / refreshRate;
}

std::optional<double> FramePacer::nextFrameDelay(bool animating, std::optional<double> tickInterval,
                                                 double displayInterval)
{
    if (animating)
        return displayInterval;
    if (tickInterval && *tickInterval > 0)
        return std::max(*tickInterval, displayInterval);
    if (tickInterval && *tickInterval == 0)
        return displayInterval; // "every frame"
    return std::nullopt;
}

double FramePacer::nextDue(double due, double now, double delay)
{
    const double next = due + delay;
    return next < now - delay ? now : next;
}

} // namespace vorn
