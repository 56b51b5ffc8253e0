#include "duzi/panel/DuziPointerLight.h"

#include <cmath>

namespace vorn {

namespace {

// Whether `to` replaces `stored`: none over none and a point within `threshold` on both axes do not.
// A non-finite point is not a position at all and is dropped.
bool accepts(const std::optional<DuziPoint>& stored, const std::optional<DuziPoint>& to, double threshold)
{
    if (!to) return stored.has_value();
    if (!to->isFinite()) return false;
    if (!stored) return true;
    return !(std::abs(to->x - stored->x) < threshold && std::abs(to->y - stored->y) < threshold);
}

} // namespace

bool DuziPointerLight::update(std::optional<DuziPoint> to)
{
    if (!accepts(point(), to, pointThreshold)) return false;
    Points next = points_.value();
    next.point = to;
    return points_.set(next);
}

bool DuziPointerLight::updateRim(std::optional<DuziPoint> to)
{
    if (!accepts(rim(), to, rimThreshold)) return false;
    Points next = points_.value();
    next.rim = to;
    return points_.set(next);
}

} // namespace vorn
