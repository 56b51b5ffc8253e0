#include "duzi/panel/DuziDialRatchet.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {
int notches(int steps) { return steps < 2 ? 1 : steps; }
} // namespace

double DuziDialRatchet::rotationDegrees() const
{
    const int n = notches(steps);
    if (!(period > 0) || !std::isfinite(time)) return time > offset ? 360 : 0; // no period: all at once
    double turned = 0;
    for (int i = 0; i < n; ++i) {
        const double w = (time - offset - period * i) / (0.94 * period);
        if (w > 0) turned += 1 - std::pow(1 - std::min(w, 1.0), 3);
    }
    return turned * 360 / n;
}

double DuziDialRatchet::length(int steps, double period, double offset)
{
    return offset + period * notches(steps) + 0.3 * period;
}

} // namespace vorn
