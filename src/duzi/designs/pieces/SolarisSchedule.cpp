#include "duzi/designs/pieces/SolarisSchedule.h"

#include <cmath>

namespace vorn {

namespace {

bool runs(const SolarisClock& clock, const SolarisScheduleConditions& conditions)
{
    return !clock.paused && !clock.reducesMotion && !conditions.reduceMotion;
}

bool settled(const SolarisClock& clock) { return std::abs(clock.logical() - clock.display()) < SolarisSchedule::settledWithin; }

} // namespace

double solarisGrid(double seconds, double interval)
{
    if (!std::isfinite(seconds)) return seconds;
    return interval * std::ceil(seconds / interval - 0.001);
}

SolarisSchedule::SolarisSchedule(const SolarisClock& clock, double interval, bool qaOff)
    : clock_(&clock), interval_(std::isfinite(interval) && interval >= 0.001 ? interval : 0.001), qaOff_(qaOff)
{
}

SolarisSchedule::Entries SolarisSchedule::entries(double from) const
{
    return Entries(*clock_, solarisGrid(from, interval_), interval_, qaOff_);
}

std::optional<double> SolarisSchedule::Entries::next(const SolarisScheduleConditions& conditions)
{
    if (!runs(*clock_, conditions) && settled(*clock_)) return std::nullopt;
    if (qaOff_) return std::nullopt;
    const double step = conditions.appActive ? interval_ : SolarisSchedule::inactiveStep;
    const double date = cursor_;
    cursor_ = solarisGrid(cursor_ + step, interval_);
    return date;
}

std::optional<double> SolarisSchedule::tickInterval(const SolarisScheduleConditions& conditions) const
{
    if (!runs(*clock_, conditions) && settled(*clock_)) return std::nullopt;
    if (qaOff_) return std::nullopt;
    return conditions.appActive ? interval_ : inactiveStep;
}

} // namespace vorn
