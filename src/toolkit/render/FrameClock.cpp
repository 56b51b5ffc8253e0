#include "toolkit/render/FrameClock.h"

#include "toolkit/animation/FramePacer.h"

#include <QScreen>

#include <cmath>

namespace vorn {

FrameClock::FrameClock(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameClock::frameDue);
}

void FrameClock::followScreen(QScreen* screen)
{
    disconnect(screenConnection_);
    displayInterval_ = FramePacer::displayInterval(screen ? screen->refreshRate() : 0);
    if (screen)
        screenConnection_ = connect(screen, &QScreen::refreshRateChanged, this,
                                    [this](qreal rate) { displayInterval_ = FramePacer::displayInterval(rate); });
}

void FrameClock::schedule(double seconds)
{
    const int milliseconds = std::max(0, static_cast<int>(std::lround(seconds * 1000)));
    if (timer_.isActive() && timer_.remainingTime() <= milliseconds)
        return; // an earlier frame is already due
    timer_.start(milliseconds);
}

void FrameClock::frameDrawn(bool animating, std::optional<double> tickInterval)
{
    timer_.stop();
    if (const std::optional<double> delay = FramePacer::nextFrameDelay(animating, tickInterval, displayInterval_))
        schedule(*delay);
}

void FrameClock::requestFrame()
{
    schedule(0);
}

void FrameClock::stop()
{
    timer_.stop();
}

} // namespace vorn
