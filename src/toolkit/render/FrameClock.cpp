#include "toolkit/render/FrameClock.h"

#include "toolkit/animation/FramePacer.h"

#include <QScreen>

#include <chrono>
#include <cmath>
#include <utility>

namespace vorn {

FrameClock::FrameClock(QObject* parent) : QObject(parent)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        firedDueAt_ = dueAt_;
        Q_EMIT frameDue();
    });
}

double FrameClock::now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double FrameClock::nextDue(std::optional<double> lastDue, double now, double delay)
{
    if (!(delay > 0)) return now;
    if (!lastDue) return now + delay;
    return FramePacer::nextDue(*lastDue, now, delay);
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
    dueAt_ = now() + std::max(seconds, 0.0);
    timer_.start(milliseconds);
}

void FrameClock::frameDrawn(bool animating, std::optional<double> tickInterval)
{
    timer_.stop();
    const std::optional<double> lastDue = std::exchange(firedDueAt_, std::nullopt);
    const std::optional<double> delay = FramePacer::nextFrameDelay(animating, tickInterval, displayInterval_);
    if (!delay) return;
    const double t = now();
    const double due = nextDue(lastDue, t, *delay);
    schedule(due - t);
    // The timer counts whole milliseconds: the frame after keeps to the interval from the due time,
    // not from the rounded one.
    dueAt_ = due;
}

void FrameClock::requestFrame()
{
    schedule(0);
}

void FrameClock::stop()
{
    timer_.stop();
    firedDueAt_.reset();
}

} // namespace vorn
