#include "menubar/DuziStatusIconAnimator.h"

#include "base/Scheduler.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace vorn {

std::optional<std::string> statusIconPauseReason(const DuziStatusIconConditions& c, double idleLimit)
{
    if (c.systemAsleep) return "system asleep";
    if (c.screensAsleep || c.sample.screensOff) return DuziStatusIconAnimator::screensAsleep;
    if (c.sessionInactive) return "session not active";
    if (c.sample.reduceMotion) return "reduced motion";
    if (!c.sample.itemVisible) return "tray icon not visible";
    if (c.sample.idleSeconds > idleLimit) return DuziStatusIconAnimator::noInput;
    return std::nullopt;
}

DuziStatusIconPose statusIconPose(int frame)
{
    const double b = static_cast<double>(frame) / DuziStatusIconAnimator::frameCount;
    const double e = b < 0.5 ? 4 * b * b * b : 1 - std::pow(2 - 2 * b, 3) / 2;
    return {-e * std::numbers::pi / 4, 1 + 0.1 * std::sin(std::numbers::pi * b)};
}

DuziStatusIconAnimator::DuziStatusIconAnimator(Scheduler& scheduler, std::function<DuziStatusIconSample()> sample,
                                               std::function<void(int)> show)
    : scheduler_(scheduler), sample_(std::move(sample)), show_(std::move(show)),
      self_(std::make_shared<DuziStatusIconAnimator*>(this)), lastInputCheck_(-std::numeric_limits<double>::infinity())
{
}

DuziStatusIconAnimator::~DuziStatusIconAnimator()
{
    idleTimer_.cancel();
    frameTimer_.cancel();
    recheckTimer_.cancel();
}

template <class F>
std::function<void()> DuziStatusIconAnimator::weakly(F work)
{
    return [weak = std::weak_ptr<DuziStatusIconAnimator*>(self_), work] {
        if (const auto self = weak.lock()) work(**self);
    };
}

DuziStatusIconConditions DuziStatusIconAnimator::conditions() const
{
    return {systemAsleep_, screensAsleep_, sessionInactive_, sample_ ? sample_() : DuziStatusIconSample{}};
}

void DuziStatusIconAnimator::stop()
{
    idleTimer_.cancel();
    frameTimer_.cancel();
    recheckTimer_.cancel();
    // A later start must decide afresh: a pause kept here would find the same reason, keep no recheck
    // and leave the icon still for good.
    suspendedFor_.reset();
    if (show_) show_(0);
}

void DuziStatusIconAnimator::reevaluate()
{
    if (const auto reason = statusIconPauseReason(conditions(), idleLimit)) {
        suspend(*reason);
        return;
    }
    suspendedFor_.reset();
    recheckTimer_.cancel();
    if (!idleTimer_.isActive() && !frameTimer_.isActive()) scheduleIdle(firstTurnDelay);
}

void DuziStatusIconAnimator::suspend(const std::string& reason)
{
    idleTimer_.cancel();
    frameTimer_.cancel();
    if (show_) show_(0);
    if (suspendedFor_ == reason) return;
    suspendedFor_ = reason;
    recheckTimer_.cancel();
    // Pauses read from polled states end only when a later reading says so.
    if (reason == noInput || (reason == screensAsleep && !screensAsleep_))
        recheckTimer_ = scheduler_.repeating(recheckSeconds, weakly([](DuziStatusIconAnimator& a) { a.reevaluate(); }));
}

void DuziStatusIconAnimator::scheduleIdle(double seconds)
{
    idleTimer_.cancel();
    idleTimer_ = scheduler_.postAfter(seconds, weakly([](DuziStatusIconAnimator& a) { a.startCycle(); }));
}

void DuziStatusIconAnimator::startCycle()
{
    idleTimer_ = TimerHandle();
    if (const auto reason = statusIconPauseReason(conditions(), idleLimit)) {
        suspend(*reason);
        return;
    }
    frameIndex_ = 0;
    frameTimer_.cancel();
    frameTimer_ = scheduler_.repeating(turnSeconds / frameCount, weakly([](DuziStatusIconAnimator& a) { a.advanceFrame(); }));
}

void DuziStatusIconAnimator::advanceFrame()
{
    if (frameIndex_ < frameCount) {
        ++frameIndex_;
        if (show_) show_(frameIndex_);
        return;
    }
    frameTimer_.cancel();
    if (show_) show_(0);
    scheduleIdle(restSeconds);
}

void DuziStatusIconAnimator::wakeIfIdle()
{
    if (suspendedFor_ != noInput) return;
    const double now = scheduler_.now();
    if (now - lastInputCheck_ < wakeInterval) return;
    lastInputCheck_ = now;
    reevaluate();
}

} // namespace vorn
