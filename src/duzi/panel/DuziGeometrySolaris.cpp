// The solaris parts of DuziGeometry: seats on orbit tracks, the moons of a fan and their tether.

#include "duzi/panel/DuziGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {
constexpr double kPi = std::numbers::pi;
}

// The angle is worked out in radians with twelve o'clock at -π/2 and returned in degrees counted
// from twelve. With no phase and time 0, index 1 of 4 on a track gives theta 0, so 90 degrees.
DuziPolar DuziGeometry::solarisPolar(int layer, int slot, int count, double time) const
{
    const SolarisPlacement placed = SolarisLayout::place(slot, count);
    const auto phase = SolarisLayout::phasesFor(count);
    const auto track = static_cast<std::size_t>(placed.track);
    // A time that is not finite would turn the whole angle into NaN, so it counts as 0.
    const double t = std::isfinite(time) ? time : 0;
    const double theta = 2 * kPi * placed.index / std::max(placed.onTrack, 1) - kPi / 2 + phase[track]
                         + t * SolarisLayout::speeds[track];
    double degrees = std::fmod(theta * 180 / kPi + 90, 360.0);
    // std::fmod keeps the sign of its first argument, so -30 comes out as -30 and becomes 330
    // here. The result lies from 0 up to 360.
    if (degrees < 0) degrees += 360;
    // The added half puts the seat in the middle of its track: track 1 lies 1.5 scaled track
    // pitches beyond the start of its layer.
    const double radius = centerRadius + centerGap + layerPitch() * layer
                          + (placed.track + 0.5) * SolarisLayout::trackPitch * scale;
    return {degrees, radius};
}

SolarisMoons DuziGeometry::solarisMoons(int count, DuziFanOrigin origin) const
{
    return cachedMoons(count, origin);
}

const SolarisMoons& DuziGeometry::cachedMoons(int count, DuziFanOrigin origin) const
{
    // The time is read once, so the lookup, the store and the second lookup share one key. The
    // second lookup is dereferenced unchecked and relies on the entry just stored being found. Any
    // new input of computeMoons has to join that key.
    SolarisClock& c = clock();
    const double time = c.display();
    if (const SolarisMoons* hit = c.cachedMoons(origin.layer, origin.slot, origin.slots, count, solarisCounts, scale, time))
        return *hit;
    c.storeMoons({origin.layer, origin.slot, origin.slots, count, solarisCounts, scale, time}, computeMoons(count, origin));
    return *c.cachedMoons(origin.layer, origin.slot, origin.slots, count, solarisCounts, scale, time);
}

SolarisMoons DuziGeometry::computeMoons(int count, DuziFanOrigin origin) const
{
    const double s = scale;
    SolarisMoons moons;
    const DuziPolar planet = seatPolar(origin.layer, origin.slot, origin.slots, false);
    // Seat degrees count from twelve, so 90 is taken off before cos and sin: a planet at 90
    // degrees gets phi 0 and lies on the positive x axis.
    const double phi = (planet.degrees - 90) * kPi / 180;
    moons.parent = {planet.radius * std::cos(phi), planet.radius * std::sin(phi)};
    moons.away = phi;
    const double r0 = outerRadius(layerCount - 1) + SolarisLayout::planetRadius * s + 6 * s;
    moons.orbit = r0;
    moons.hub = {r0 * std::cos(phi), r0 * std::sin(phi)};
    // Without moons the hub and one row are still filled in; points stays empty.
    if (count < 1) {
        moons.rows = {r0};
        return moons;
    }

    const double pitch = 34.5 * s; // a moon's diameter and 3 × scale
    const double reach = solarisReach.value_or(expansionOuterRadius() - SolarisLayout::planetRadius * s - 2 * s);
    moons.rows.push_back(r0);
    // The first row is in place whatever the reach, and at most three more follow while they stay
    // within it.
    for (int row = 1; row < 4; ++row) {
        const double r = r0 + row * pitch;
        if (!(r <= reach)) break;
        moons.rows.push_back(r);
    }

    struct Moon {
        std::size_t row;
        double offset;
        DuziPoint point;
    };
    std::vector<Moon> placed;
    placed.reserve(static_cast<std::size_t>(count));
    int left = count;
    for (std::size_t row = 0; row < moons.rows.size() && left > 0; ++row) {
        const double r = moons.rows[row];
        const double step = pitch / r;
        // One more moon than whole steps fits, as n steps lie between n + 1 moons. With a step of
        // 0.1 rad the arc of 3.665 rad holds 36 steps, so 37 moons.
        const int fits = static_cast<int>(std::trunc((7 * kPi / 6) / step)) + 1; // an arc of 210°
        const int k = std::min(fits, left);
        for (int j = 0; j < k; ++j) {
            // Centres the row on the planet's direction: three moons get offsets -step, 0 and
            // step, two get half a step either way.
            const double offset = step * (j - (k - 1) / 2.0);
            placed.push_back({row, offset, {r * std::cos(phi + offset), r * std::sin(phi + offset)}});
        }
        left -= k;
    }
    if (left > 0) {
        // What does not fit goes evenly round the whole last row, starting opposite the planet.
        const std::size_t row = moons.rows.size() - 1;
        const double r = moons.rows[row];
        for (int j = 0; j < left; ++j) {
            const double offset = kPi + 2 * kPi * j / left;
            placed.push_back({row, offset, {r * std::cos(phi + offset), r * std::sin(phi + offset)}});
        }
    }
    // The order of points is fixed here, row by row and by angle within a row. The overflow
    // offsets start at π, past the arc's largest of 105°, so they follow the arc's moons in the
    // last row. hubItem below indexes this order.
    std::stable_sort(placed.begin(), placed.end(), [](const Moon& a, const Moon& b) {
        return a.row != b.row ? a.row < b.row : a.offset < b.offset;
    });
    moons.points.reserve(placed.size());
    for (const auto& moon : placed) moons.points.push_back(moon.point);

    if (moons.points.size() >= 2) {
        double best = squaredDistance(moons.points[0], moons.hub);
        for (std::size_t i = 1; i < moons.points.size(); ++i) {
            const double q = squaredDistance(moons.points[i], moons.hub);
            // The strict comparison keeps the lower index when two moons are equally near the hub.
            if (q < best) {
                best = q;
                moons.hubItem = static_cast<int>(i);
            }
        }
    }
    return moons;
}

bool DuziGeometry::isOnSolarisTether(DuziPoint p, const SolarisMoons& moons) const
{
    const double s = scale;
    const DuziPoint segment = moons.hub - moons.parent;
    const double lengthSquared = segment.squaredLength();
    // Parent and hub this close give no usable direction, and the division below would be by
    // nearly zero.
    if (lengthSquared <= 1) return false;
    const double planet = SolarisLayout::planetRadius * s + 2 * s;
    if (squaredDistance(p, moons.parent) <= planet * planet) return false;
    const DuziPoint toPoint = p - moons.parent;
    // Projects p on the tether and holds it between the ends. For a tether of (100, 0) and p at
    // (50, 5) from the parent, t is 0.5 and the distance 5, inside the band of 9 at scale 1.
    const double t = std::clamp((toPoint.x * segment.x + toPoint.y * segment.y) / lengthSquared, 0.0, 1.0);
    const DuziPoint nearest = moons.parent + segment * t;
    const double band = 9 * s;
    return squaredDistance(p, nearest) <= band * band;
}

} // namespace vorn
