/*
 * Eases the trace's progress, derives a seat's swell from it and turns that swell into scale and
 * opacity.
 */
#include "duzi/panel/DuziTraceSeat.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {
double easeOutCubic(double x)
{
    const double c = std::clamp(x, 0.0, 1.0);
    return 1 - std::pow(1 - c, 3);
}
} // namespace

double DuziTraceSeat::swell(double progress, double fraction)
{
    if (!std::isfinite(progress) || !std::isfinite(fraction)) return 0;
    const double e = easeOutCubic(progress);
    // Clamping keeps the swell at 0 until the head arrives; the factor 1.12 lets a seat at
    // fraction 1 finish, since (1.12 - 1) / 0.12 = 1.
    return easeOutCubic((1.12 * e - fraction) / 0.12);
}

DuziTraceSeat::Look DuziTraceSeat::look() const
{
    const double s = swell(progress, fraction);
    // A swell of 0.75 gives a symbol opacity 0.5.
    if (glyph) return {1, std::clamp((s - 0.5) * 2, 0.0, 1.0)};
    return {0.3 + 0.7 * s, s};
}

std::optional<DuziTraceSeat> DuziTraceSeatRun::seat() const
{
    if (!active) return std::nullopt;
    return DuziTraceSeat{shown ? 1.0 : 0.0, fraction, glyph, anchor};
}

Animation DuziTraceSeatRun::animation() const
{
    if (shown) return Animation::linear(length).delayed(wait);
    return Animation::easeIn(0.14);
}

} // namespace vorn
