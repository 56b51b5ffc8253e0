/*
 * Turns a layer count, two scales and a look into a few stored lengths, and derives bands, seat
 * positions, fan positions and hit tests from them. The constructors clamp the numbers before the
 * design is applied, because the design's lengths and the glow room build on the clamped scale. A
 * hit test asks the hub first, then the open fan, then the seats, so a fan wins over the seats it
 * covers. In solaris, seats follow the clock and fans with a known parent seat use cached moons
 * instead of fixed steps.
 */
#include "duzi/panel/DuziGeometry.h"

#include "duzi/designs/DuziDesigns.h"
#include "duzi/panel/DuziChromeHubOutline.h"
#include "duzi/panel/DuziFiniteClamp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

// Degrees per radian: multiply to get degrees, divide to get radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// An angle difference brought into −180 … 180.
double wrap180(double degrees)
{
    // fmod leaves a value strictly between −360 and 360, so one correction is enough: 350 becomes
    // −10.
    double d = std::fmod(degrees, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// Needs a count of at least 1. The clamp keeps the far edge inside: value 3.0 with count 3 gives
// index 2, not 3.
int floorIndex(double value, int count)
{
    const double clamped = std::clamp(std::floor(value), 0.0, static_cast<double>(count - 1));
    return static_cast<int>(clamped);
}

} // namespace

// At scale 1 the hub ends at 46 and the first band runs from 52 to 112. The hub factor changes
// only the hub's radius, so a larger hub pushes the bands outward without thickening them.
DuziGeometry::DuziGeometry(int layers, double scale0, double centreScale)
{
    const double s = clampFinite(scale0, 0.8, 2.2, 1.0);
    const double c = clampFinite(centreScale, 0.5, 1.3, 1.0);
    centerRadius = 46 * s * c;
    centerGap = 6 * s;
    layerThickness = 60 * s;
    layerGap = 5 * s;
    outerPadding = 4 * s;
    wedgeCornerRadius = 7 * s;
    layerCount = std::clamp(layers, 1, maximumLayers);
    scale = s;
}

DuziGeometry::DuziGeometry(int layers, double scale0, double centreScale, const DuziGeometryLook& look)
    : DuziGeometry(layers, scale0, centreScale)
{
    applyLook(look);
}

// Runs once, on freshly built classic lengths: the hub's radius is added to, so a second call
// could grow it again.
void DuziGeometry::applyLook(const DuziGeometryLook& look)
{
    const double s = scale;
    const DuziDesignGeometry& quirks = DuziDesigns::of(look.theme).geometry;
    // The hub takes over the gap without moving the first band: 46 + 6 becomes 52 + 0.
    if (quirks.hubFillsGap) {
        centerRadius += centerGap;
        centerGap = 0;
    }
    staggersLayers = quirks.staggersLayers;
    if (quirks.layerThickness) layerThickness = *quirks.layerThickness * s;
    if (quirks.layerGap) layerGap = *quirks.layerGap * s;
    isSolaris = quirks.orbits;
    chromeCentreBoost = quirks.hubHitBoost;
    // A factor on `layerGap`, not a length. Zero puts the fan's inner edge exactly on the ring's
    // outer edge.
    expansionGap = quirks.fansTouchRing ? 0 : clampFinite(look.groupGap, 0.4, 3.0, 1.0);

    // Read after the design's override, since the glow scales with the final thickness.
    const double t = layerThickness;
    const double spread = clampFinite(look.glowSpread, 0.0, 1.0, 0.5);
    const double l = 0.62 * t + 26 * s * spread;
    // How far the glow reaches past the band's edge. With the defaults at scale 1, l is 37.2 + 13
    // = 50.2, less half the band gives 20.2, and the room becomes 28.2.
    double r = clampFinite(look.glowSize, 0.2, 2.5, 1.0) * l - t / 2;
    if (look.pointerLight > 0.001) r = std::max(r, clampFinite(look.pointerSize, 0.3, 2.5, 1.0) * l - t / 2);
    glowRoom = std::clamp(r + 8, 10.0, 190.0);
    if (look.glass) glowRoom = std::max(glowRoom, 26 * s);
}

// MARK: derived lengths

double DuziGeometry::layerPitch() const
{
    // Staggered layers overlap: at the classic lengths their pitch is 6 + 30 = 36, less than the
    // band's 60, against 65 for separate layers.
    return staggersLayers ? centerGap + layerThickness / 2 : layerThickness + layerGap;
}

double DuziGeometry::innerRadius(int layer) const { return centerRadius + centerGap + layerPitch() * layer; }
double DuziGeometry::outerRadius(int layer) const { return innerRadius(layer) + layerThickness; }
double DuziGeometry::iconRadius(int layer) const { return innerRadius(layer) + layerThickness / 2; }
double DuziGeometry::radius() const { return outerRadius(layerCount - 1) + outerPadding; }

double DuziGeometry::expansionThickness() const
{
    return isSolaris ? SolarisLayout::moonReach * scale : 0.88 * layerThickness;
}

// The fan lies outside the outermost layer, whichever layer its parent seat is on.
double DuziGeometry::expansionInnerRadius() const { return outerRadius(layerCount - 1) + layerGap * expansionGap; }
double DuziGeometry::expansionOuterRadius() const { return expansionInnerRadius() + expansionThickness(); }
double DuziGeometry::expansionIconRadius() const { return (expansionInnerRadius() + expansionOuterRadius()) / 2; }

// Starts the fan's hit area no further out than the ring's edge, so the gap before the fan belongs
// to it. With a gap factor of 0.4 on one classic layer, the fan begins at 114 and its reach at
// min(112, 109) = 109.
double DuziGeometry::fanReachStart(std::optional<DuziFanOrigin>) const
{
    return std::min(outerRadius(layerCount - 1), expansionInnerRadius() - layerGap);
}

double DuziGeometry::captionRestRadius() const
{
    return expansionIconRadius() - (isSolaris ? 16 * scale : 0);
}

double DuziGeometry::radiusWithExpansion() const { return expansionOuterRadius() + outerPadding; }

double DuziGeometry::pointerGlowRadius(double pointerSize, double glowSpread) const
{
    // The spread is deliberately not held to 0 … 1 here (the glow room does that); only a NaN is refused.
    const double spread = std::isfinite(glowSpread) ? glowSpread : 0.5;
    // Reaches the same 50.2 as the glow room's base length for default values at scale 1. An
    // infinite spread also falls back to 0.5.
    return clampFinite(pointerSize, 0.3, 2.5, 1.0) * (0.62 * layerThickness + 26 * spread * scale);
}

// Takes 32% of a seat's share of the first orbit, capped at 68% of half the band. On the classic
// ring 12 seats give about 13.7, while 4 seats hit the cap of 20.4.
double DuziGeometry::satelliteRadius(int firstLayerCount) const
{
    const double k = std::max(firstLayerCount, 1);
    return std::min((2 * std::numbers::pi / k) * iconRadius(0) * 0.32, 0.68 * layerThickness / 2);
}

DuziGeometry::Guides DuziGeometry::obsidianGuides(int layer, int firstLayerCount) const
{
    const double orbit = iconRadius(layer);
    // The inner guide touches the satellites' inner edge. Their size comes from the first layer's
    // count on whichever layer is asked for.
    return {orbit, orbit - satelliteRadius(firstLayerCount)};
}

std::vector<double> DuziGeometry::obsidianGuideRadii(int firstLayerCount) const
{
    std::vector<double> radii;
    radii.reserve(static_cast<std::size_t>(2 * layerCount));
    for (int layer = 0; layer < layerCount; ++layer) {
        const auto guides = obsidianGuides(layer, firstLayerCount);
        radii.push_back(guides.orbit);
        radii.push_back(guides.inner);
    }
    return radii;
}

std::vector<double> DuziGeometry::dialTickAngles(std::span<const int> slotCounts)
{
    // The last layer sets the ticks. No layers, or a count below 1, still yield one tick at 0.
    const int k = std::max(slotCounts.empty() ? 1 : slotCounts.back(), 1);
    std::vector<double> angles;
    angles.reserve(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) angles.push_back(i * 360.0 / k);
    return angles;
}

// MARK: angles

double DuziGeometry::degrees(DuziPoint p)
{
    // atan2 measures from the right, so 90 is added to start from the top: (1, 0) gives 90 and (0,
    // −1) gives 0.
    double a = std::atan2(p.y, p.x) * kDegrees + 90;
    // A point with NaN coordinates is given angle 0.
    if (!std::isfinite(a)) return 0;
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    return a;
}

double DuziGeometry::angle(int slot, int count) { return count <= 0 ? 0 : slot * 360.0 / count; }

double DuziGeometry::angle(int layer, int slot, int count) const
{
    if (count <= 0) return 0;
    double a = slot * 360.0 / count;
    // Odd layers are turned by half a step: with 6 seats, seat 0 sits at 30 instead of 0.
    // `seatHit` undoes the same turn.
    if (staggersLayers && layer % 2 != 0) a += 180.0 / count;
    return a;
}

// In solaris `logical` picks which of the clock's times is used: `seatHit` asks with logical time,
// `iconOffset` with display time. Elsewhere the flag has no effect.
DuziPolar DuziGeometry::seatPolar(int layer, int slot, int count, bool logical) const
{
    if (isSolaris) {
        const SolarisClock& c = clock();
        return solarisPolar(layer, slot, count, logical ? c.logical() : c.display());
    }
    return {angle(layer, slot, count), iconRadius(layer)};
}

DuziPoint DuziGeometry::point(DuziPolar polar)
{
    // The inverse of `degrees`, taking off the 90 added there.
    const double a = (polar.degrees - 90) / kDegrees;
    return {polar.radius * std::cos(a), polar.radius * std::sin(a)};
}

DuziPoint DuziGeometry::iconOffset(int layer, int slot, int count) const
{
    return point(seatPolar(layer, slot, count, false));
}

// MARK: fans

double DuziGeometry::expansionItemWidth(int count, std::optional<DuziFanOrigin> origin) const
{
    const double m = std::max(count, 1);
    if (isSolaris) {
        // Converts a fixed arc length of 36.5 scaled points to an angle at the fan's radius, while
        // 180 / m keeps the whole fan within half a circle.
        const double moonArc = (36.5 * scale / std::max(expansionIconRadius(), 1.0)) * kDegrees;
        return std::min(180.0 / m, moonArc);
    }
    const int k = origin ? origin->slots : expansionReferenceSlots;
    if (k >= 1) {
        int parentLayer = origin ? std::min(origin->layer, layerCount - 1) : layerCount - 1;
        parentLayer = std::max(parentLayer, 0);
        const double fanRadius = expansionIconRadius();
        // Gives items about the same arc spacing as the parent's seats, converted to the fan's
        // larger radius. On one classic layer with 8 seats, 45 × 82 / 143.4 is about 25.7 degrees.
        const double step = (360.0 / k) * iconRadius(parentLayer) / (fanRadius <= 1 ? 1.0 : fanRadius);
        const double u = std::clamp(step, minimumExpansionStep, maximumExpansionStep);
        // The minimum wins over the half circle: 12 items would get 15 degrees each but take 17,
        // so the fan spans 204.
        return std::max(std::min(180.0 / m, u), minimumExpansionStep);
    }
    // Without a seat count, the items share 150 degrees: 3 items are held to 30 each, 6 get 25,
    // and 10 are raised to 17.
    return std::clamp(expansionArc / m, minimumExpansionStep, expansionStep);
}

double DuziGeometry::expansionAngle(int item, int count, double centre, std::optional<DuziFanOrigin> origin) const
{
    // Centres the items on `centre`: three items of 30 around 90 lie at 60, 90 and 120. The result
    // is not wrapped, so it may be below 0 or above 360.
    return centre + (item - (count - 1) / 2.0) * expansionItemWidth(count, origin);
}

DuziPolar DuziGeometry::fanPolar(int item, int count, double centre, std::optional<DuziFanOrigin> origin) const
{
    // An item without a moon falls through to the evenly spaced band. `expansionIconOffset` makes
    // the same choice, and the two must stay in step or angle and position disagree.
    if (isSolaris && origin && origin->slot >= 0) {
        const SolarisMoons& moons = cachedMoons(count, *origin);
        if (item >= 0 && static_cast<std::size_t>(item) < moons.points.size()) {
            const DuziPoint p = moons.points[static_cast<std::size_t>(item)];
            return {degrees(p), p.length()};
        }
    }
    return {expansionAngle(item, count, centre, origin), expansionIconRadius()};
}

DuziPoint DuziGeometry::expansionIconOffset(int item, int count, double centreAngle,
                                            std::optional<DuziFanOrigin> origin) const
{
    if (isSolaris && origin && origin->slot >= 0) {
        const SolarisMoons& moons = cachedMoons(count, *origin);
        if (item >= 0 && static_cast<std::size_t>(item) < moons.points.size())
            return moons.points[static_cast<std::size_t>(item)];
    }
    return point({expansionAngle(item, count, centreAngle, origin), expansionIconRadius()});
}

// MARK: hit testing

bool DuziGeometry::isCentre(DuziPoint p) const
{
    if (!p.isFinite()) return false;
    const double d = p.length();
    if (chromeCentreBoost > 0)
        return d <= chromeCentreBoost * centerRadius * duziChromeHubOutlineFactor(degrees(p)) + 1;
    // Half of the gap counts as hub: 46 + 3 = 49 on the classic ring.
    return d <= centerRadius + centerGap / 2;
}

std::optional<DuziSlotIndex> DuziGeometry::slot(DuziPoint p, std::span<const int> counts,
                                                std::optional<OpenFan> expansion,
                                                std::optional<DuziFanOrigin> origin) const
{
    // A pointer that is not yet known (the panel starts from NaN) is over nothing.
    if (!p.isFinite()) return std::nullopt;
    // Comes before the fan and seat tests, neither of which has an inner limit of its own for the
    // innermost layer.
    if (isCentre(p)) return std::nullopt;
    const double d = p.length();
    const double a = degrees(p);
    if (expansion && expansion->count >= 1 && std::isfinite(expansion->centreAngle)) {
        if (isSolaris && origin && origin->slot >= 0) {
            const SolarisMoons& moons = cachedMoons(expansion->count, *origin);
            int nearest = -1;
            double best = 0;
            for (std::size_t i = 0; i < moons.points.size(); ++i) {
                const double q = squaredDistance(p, moons.points[i]);
                if (nearest < 0 || q < best) {
                    nearest = static_cast<int>(i);
                    best = q;
                }
            }
            // A moon is caught up to 6 scaled points beyond its radius. `best` is a squared
            // distance, so the reach is squared as well.
            const double reach = (SolarisLayout::planetRadius + 6) * scale;
            if (nearest >= 0 && best <= reach * reach) return DuziSlotIndex::expansion(nearest);
            // Tested after the moons, so a moon lying on the tether keeps its own hit. A miss on
            // both goes on to the seats.
            if (isOnSolarisTether(p, moons)) return DuziSlotIndex::expansion(moons.hubItem);
        } else if (auto hit = fanHit(p, d, a, *expansion, origin)) {
            return hit;
        }
    }
    return seatHit(p, d, a, counts);
}

std::optional<DuziSlotIndex> DuziGeometry::fanHit(DuziPoint, double d, double a, const OpenFan& fan,
                                                  std::optional<DuziFanOrigin> origin) const
{
    const int m = fan.count;
    const double w = expansionItemWidth(m, origin);
    const double half = w * m / 2;
    const double reachStart = fanReachStart(origin);
    // There is no outer limit: a point far beyond the band still picks an item while its angle is
    // within the fan's span.
    if (d >= reachStart) {
        const double delta = wrap180(a - fan.centreAngle);
        // With three items of 30, half is 45; a point 20 past the centre gives 65 / 30, so item 2.
        if (-half <= delta && delta <= half) return DuziSlotIndex::expansion(floorIndex((half + delta) / w, m));
    }
    // The bridge: between a group seat of an inner layer and its fan, the outer layers within the
    // seat's own span lead to the fan rather than to the seats under them.
    if (!isSolaris && origin && origin->slot >= 0 && origin->slots >= 1 && origin->layer >= 0
        && origin->layer < layerCount - 1) {
        const int L = origin->layer;
        // Staggered bands overlap, so the bridge starts just past the seat's icon rather than at
        // the band's outer edge.
        const double start = staggersLayers ? iconRadius(L) + 0.34 * layerThickness + 2 * scale : outerRadius(L);
        if (start < d && d < reachStart) {
            const double parentAngle = angle(L, origin->slot, origin->slots);
            // Covers 80% of the seat's step: with 8 seats, 18 degrees to either side.
            if (std::abs(wrap180(a - parentAngle)) <= 0.8 * (360.0 / origin->slots) / 2) {
                // The seat's span can be wider than the fan, so angles beyond an end lead to the
                // first or last item.
                const double delta = std::clamp(wrap180(a - fan.centreAngle), 0.01 - half, half - 0.01);
                return DuziSlotIndex::expansion(floorIndex((half + delta) / w, m));
            }
        }
    }
    return std::nullopt;
}

std::optional<DuziSlotIndex> DuziGeometry::seatHit(DuziPoint p, double d, double a, std::span<const int> counts) const
{
    if (d > radius()) return std::nullopt;
    int L = layerCount - 1;
    for (int layer = 0; layer < layerCount - 1; ++layer) {
        // Without staggering, the gap between two bands belongs to the inner layer; staggered
        // layers meet halfway between their icon radii.
        const double bound = staggersLayers ? (iconRadius(layer) + iconRadius(layer + 1)) / 2 : innerRadius(layer + 1);
        if (d < bound) {
            L = layer;
            break;
        }
    }
    // A layer with no seats gives no hit, which also keeps the division by k below from meeting
    // zero.
    if (static_cast<std::size_t>(L) >= counts.size() || counts[static_cast<std::size_t>(L)] < 1) return std::nullopt;

    // Solaris seats move, so the nearest one across the layers wins, at whatever distance, once
    // the point is within the ring.
    if (isSolaris) {
        std::optional<DuziSlotIndex> nearest;
        double best = 0;
        for (std::size_t layer = 0; layer < counts.size(); ++layer) {
            const int k = counts[layer];
            for (int s = 0; s < k; ++s) {
                const DuziPoint seat = point(seatPolar(static_cast<int>(layer), s, k, true));
                const double q = squaredDistance(p, seat);
                if (!nearest || q < best) {
                    nearest = DuziSlotIndex{static_cast<std::int64_t>(layer), s};
                    best = q;
                }
            }
        }
        return nearest;
    }

    const int k = counts[static_cast<std::size_t>(L)];
    const double step = 360.0 / k;
    double shifted = a;
    if (staggersLayers && L % 2 == 1) {
        shifted -= step / 2;
        if (shifted < 0) shifted += 360;
    }
    // Adding half a step centres each sector on its seat. With 8 seats, 350 gives 372.5 / 45,
    // floored to 8, which the modulo below wraps to seat 0.
    const long raw = static_cast<long>(std::floor((shifted + step / 2) / step));
    return DuziSlotIndex{L, ((raw % k) + k) % k};
}

} // namespace vorn
