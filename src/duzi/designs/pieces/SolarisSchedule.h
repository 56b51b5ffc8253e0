#pragma once
// When a solaris ring is drawn again: on a fixed grid of `interval` while its orbit clock runs and the
// program is active, about four times a second (still on the grid) while it is not, and no more once
// the clock is paused (or motion is reduced) and its display time has caught up with the logical time.
// A pure iterator over the clock; the conditions of the desktop are passed to every step.

#include "duzi/panel/SolarisClock.h"

#include <optional>

namespace vorn {

struct SolarisScheduleConditions {
    bool reduceMotion = false;
    bool appActive = true;
};

// The grid point `interval` × ceil(seconds / interval − 0.001): a date a hair past a point stays on it.
double solarisGrid(double seconds, double interval);

class SolarisSchedule {
public:
    static constexpr double inactiveStep = 0.25;
    static constexpr double settledWithin = 0.0005;

    // A non-finite interval or one below 1 ms counts as 1 ms.
    SolarisSchedule(const SolarisClock& clock, double interval, bool qaOff);

    class Entries {
    public:
        // The next date, or none once the picture has settled (or with qaOff).
        std::optional<double> next(const SolarisScheduleConditions& conditions);

    private:
        friend class SolarisSchedule;
        Entries(const SolarisClock& clock, double cursor, double interval, bool qaOff)
            : clock_(&clock), cursor_(cursor), interval_(interval), qaOff_(qaOff)
        {
        }
        const SolarisClock* clock_;
        double cursor_;
        double interval_;
        bool qaOff_;
    };

    Entries entries(double from) const;

    // How soon a drawing on this schedule wants to be drawn again: the interval while active, 0.25 s
    // while not, none once settled or with qaOff.
    std::optional<double> tickInterval(const SolarisScheduleConditions& conditions) const;

    double interval() const { return interval_; }

private:
    const SolarisClock* clock_;
    double interval_;
    bool qaOff_;
};

} // namespace vorn
