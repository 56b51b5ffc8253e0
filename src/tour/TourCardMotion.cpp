/*
 * Computes the card's text cross-fade and box height from the time passed in, without timers of
 * its own. The caller reports content heights through follow, then reads height and moving for
 * each frame it draws.
 */
#include "tour/TourCardMotion.h"

#include "toolkit/animation/TimingCurve.h"
#include "tour/DuziWelcomeTour.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

Spring boxSpring()
{
    return Spring{DuziWelcomeTour::kSpringResponse, DuziWelcomeTour::kSpringDamping, 0};
}

} // namespace

TourTextTransition TourTextTransition::at(double since, bool forward, bool reduceMotion)
{
    TourTextTransition transition;
    // The defaults are the finished state: arriving copy in place, leaving copy invisible.
    if (reduceMotion || since >= kSeconds) return transition;
    const double t = TimingCurve::easeOut().value(std::clamp(since / kSeconds, 0.0, 1.0));
    // Going forward, the arriving copy starts 10 to the right and the leaving one ends 10 to the
    // left.
    const double side = forward ? kShift : -kShift;
    transition.arriving = {t, side * (1 - t)};
    transition.leaving = {1 - t, side * t};
    transition.running = true;
    return transition;
}

void TourCardBox::follow(double natural, double now, bool animate)
{
    // Repeating the same height must not restart the spring.
    if (to_ && *to_ == natural) return;
    if (!to_ || !animate) {
        from_ = natural;
        to_ = natural;
        start_ = now;
        return;
    }
    // A change while the box moves starts from where it is now.
    from_ = height(now);
    to_ = natural;
    start_ = now;
}

double TourCardBox::height(double now) const
{
    if (!to_) return 0;
    if (from_ == *to_) return *to_;
    return from_ + (*to_ - from_) * boxSpring().step(now - start_);
}

bool TourCardBox::moving(double now) const
{
    return to_ && std::abs(height(now) - *to_) > 0.01;
}

} // namespace vorn
