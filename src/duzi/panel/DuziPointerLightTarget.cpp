#include "duzi/panel/DuziPointerLightTarget.h"

#include <algorithm>
#include <cmath>

namespace vorn {

std::optional<DuziPoint> DuziPointerLightTarget::seatCentre(DuziSlotIndex seat) const
{
    const DuziGeometry& g = geometry;
    if (seat.isExpansion()) {
        if (!fan || seat.slot < 0 || seat.slot >= fan->count) return std::nullopt;
        const int item = static_cast<int>(seat.slot);
        if (g.isSolaris && origin && origin->slot >= 0) {
            const SolarisMoons moons = g.solarisMoons(fan->count, *origin);
            if (item < static_cast<int>(moons.points.size())) return moons.points[static_cast<std::size_t>(item)];
        }
        return g.expansionIconOffset(item, fan->count, fan->centreAngle, origin);
    }
    if (seat.layer < 0 || seat.layer >= static_cast<std::int64_t>(slotCounts.size())) return std::nullopt;
    const int count = slotCounts[static_cast<std::size_t>(seat.layer)];
    if (seat.slot < 0 || seat.slot >= count) return std::nullopt;
    return DuziGeometry::point(g.seatPolar(static_cast<int>(seat.layer), static_cast<int>(seat.slot), count, false));
}

std::optional<DuziPoint> DuziPointerLightTarget::at(DuziPoint q, std::optional<DuziSlotIndex> hit, bool onHub) const
{
    const DuziGeometry& g = geometry;
    if (!(appearance.pointerLight > 0.001) || !std::isfinite(q.x) || !std::isfinite(q.y)) return std::nullopt;
    DuziPoint light = q;
    if (onHub) light = {0, 0};
    else if (hit) light = seatCentre(*hit).value_or(q);

    // Where the light may show: on the ring, or on the open fan's sector.
    const double d = q.length();
    double bound = 0;
    if (d <= g.radius()) {
        bound = g.radius();
    } else if (fan && fan->count >= 1 && d >= g.fanReachStart(origin) && d <= g.expansionOuterRadius() + g.layerGap) {
        const double width = g.expansionItemWidth(fan->count, origin);
        const double off = std::abs(std::remainder(DuziGeometry::degrees(q) - fan->centreAngle, 360.0));
        if (off > width * (0.2 + fan->count / 2.0)) return std::nullopt;
        bound = g.expansionOuterRadius();
    } else {
        return std::nullopt;
    }

    // Pulled in so the glow, of its own radius, stays inside the panel and near the ring.
    if (light.x != 0 || light.y != 0) {
        const double glow = g.pointerGlowRadius(appearance);
        const double limit = std::max(0.0, std::min({g.radiusWithExpansion() + g.glowRoom - glow, 1.15 * bound - glow, bound}));
        const double length = light.length();
        if (length > limit) light = light * (limit / length);
    }
    return light;
}

} // namespace vorn
