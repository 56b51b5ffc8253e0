/*
 * Interpolates a fan item's route and returns its displacement from its place. A non-finite
 * progress counts as arrived.
 */
#include "duzi/panel/DuziFanPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

DuziFanPath::Placement DuziFanPath::resolve() const
{
    constexpr double pi = std::numbers::pi;
    const double p = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 1.0;
    if (kind == Kind::curl) {
        const double phi = (1 - p) * twist * pi / 180;
        const DuziPoint v = place - parent;
        const DuziPoint w{v.x * std::cos(phi) - v.y * std::sin(phi), v.x * std::sin(phi) + v.y * std::cos(phi)};
        // At p = 0 this is the parent; at p = 1 the turn is gone and it is the place.
        const DuziPoint at = parent + w * p;
        return {at - place, 0};
    }
    const double r1 = place.length();
    const double a1 = std::atan2(place.y, place.x);
    const double r0 = sameRadius ? r1 : parent.length();
    // The shorter way round from the place's angle to the parent's.
    double d = std::fmod(std::atan2(parent.y, parent.x) - a1, 2 * pi);
    // Place at 170° and parent at −170° differ by −340°, which folds to 20°.
    if (d > pi) d -= 2 * pi;
    else if (d <= -pi) d += 2 * pi;
    const double theta = (1 - p) * d;
    const double r = r0 + p * (r1 - r0);
    // The offset holds just the change of radius; theta carries the travel around the centre.
    if (kind == Kind::seatArc) return {{std::cos(a1) * (r - r1), std::sin(a1) * (r - r1)}, theta};
    return {{r * std::cos(a1 + theta) - place.x, r * std::sin(a1 + theta) - place.y}, 0};
}

} // namespace vorn
