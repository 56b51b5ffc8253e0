/*
 * Translates between seat indices and what lies there: a point, an outline, an action or a fan,
 * and back from a pointer position to an index. Layers from 0 up are read from the view's group,
 * while the expansion layer is answered from the fan that DuziViewStaging reports as open; an
 * index that fits neither gives an empty result or, for unit points, the centre. Nothing is stored
 * here, so each answer follows the context passed in. Seat points are measured from the ring's
 * centre, whereas pointer positions come in frame coordinates and are shifted by half the frame
 * before the hit test.
 */
#include "duzi/view/DuziSeatPlacement.h"

#include "duzi/view/DuziFanShapes.h"
#include "duzi/view/DuziViewContext.h"
#include "duzi/view/DuziViewPlacement.h"
#include "duzi/view/DuziViewStaging.h"
#include "model/DuziConfigurationStructure.h"

#include <cmath>
#include <numbers>

namespace vorn {

namespace {


// One count per layer in layer order, empty layers included, so that an index into the list is the
// layer number.
std::vector<int> slotCounts(const DuziGroup& group)
{
    std::vector<int> counts;
    for (const auto& layer : group.layers) counts.push_back(static_cast<int>(layer.slots.size()));
    return counts;
}

// Returns -1 for a layer out of range, which callers can tell from the 0 of an empty layer. A loop
// up to either value simply does not run.
int countOf(const DuziGroup& group, int layer)
{
    if (layer < 0 || layer >= static_cast<int>(group.layers.size())) return -1;
    return static_cast<int>(group.layers[static_cast<std::size_t>(layer)].slots.size());
}


} // namespace

std::optional<DuziPoint> DuziSeatPlacement::seatPoint(const DuziViewContext& c, int layer, int slot)
{
    const DuziGeometry& g = c.geometry;
    if (layer >= 0) {
        const int n = countOf(c.view.group, layer);
        if (n < 0 || slot < 0 || slot >= n) return std::nullopt;
        return DuziGeometry::point(g.seatPolar(layer, slot, n, false));
    }
    if (layer != DuziSlotIndex::expansionLayer) return std::nullopt;
    const auto fan = DuziViewStaging::activeExpansion(c);
    if (!fan) return std::nullopt;
    const int n = static_cast<int>(fan->items().size());
    if (slot < 0 || slot >= n) return std::nullopt;
    const auto origin = fan->origin();
    // Solaris places its fan items as moons around the origin seat. A slot without a moon point
    // falls through to the plain arc below.
    if (g.isSolaris && origin && origin->slot >= 0) {
        const SolarisMoons moons = g.solarisMoons(n, *origin);
        if (slot < static_cast<int>(moons.points.size())) return moons.points[static_cast<std::size_t>(slot)];
    }
    const double w = g.expansionItemWidth(n, origin);
    // Spreads the items evenly about the fan's centre angle, in degrees. Four items 20 wide around
    // 90 land at 60, 80, 100 and 120.
    const double theta = fan->centreAngle + (slot - (n - 1) / 2.0) * w;
    const double r = (g.expansionInnerRadius() + g.fanOuterRadius(origin)) / 2;
    return DuziGeometry::point({theta, r});
}

std::optional<DuziSlotShape> DuziSeatPlacement::seatShape(const DuziViewContext& c, int layer, int slot)
{
    const DuziGeometry& g = c.geometry;
    if (layer >= 0) {
        const int n = countOf(c.view.group, layer);
        if (n < 0 || slot < 0 || slot >= n) return std::nullopt;
        return DuziViewPlacement::seatOutline(c, slot, DuziViewPlacement::seatBand(c, layer, slot, n));
    }
    if (layer != DuziSlotIndex::expansionLayer) return std::nullopt;
    const auto fan = DuziViewStaging::activeExpansion(c);
    if (!fan) return std::nullopt;
    return DuziFanShapes::itemShape(c.design(), g, *fan, slot, static_cast<int>(fan->items().size()));
}

// A flat list, layer by layer and slot by slot. With layers of 6 and 8 seats, slot 2 of layer 1 is
// at index 8.
std::vector<DuziSlotShape> DuziSeatPlacement::allSeatShapes(const DuziViewContext& c)
{
    std::vector<DuziSlotShape> shapes;
    for (int layer = 0; layer < static_cast<int>(c.view.group.layers.size()); ++layer) {
        const int n = countOf(c.view.group, layer);
        for (int slot = 0; slot < n; ++slot)
            shapes.push_back(DuziViewPlacement::seatOutline(c, slot, DuziViewPlacement::seatBand(c, layer, slot, n)));
    }
    return shapes;
}

// The seat's point as a fraction of the ring's size. At size 400, a point 100 to the right of the
// centre gives 0.75, 0.5. Fan items and indices out of range get the centre.
Vec2 DuziSeatPlacement::seatUnitPoint(const DuziViewContext& c, int layer, int slot)
{
    const int n = countOf(c.view.group, layer);
    if (layer < 0 || n < 0 || slot < 0 || slot >= n) return {0.5, 0.5};
    const DuziPoint p = DuziGeometry::point(c.geometry.seatPolar(layer, slot, n, false));
    const double s = c.geometry.size();
    // A size this small would blow the fraction up or divide by zero, so the point is taken
    // undivided.
    if (s <= 1) return {p.x + 0.5, p.y + 0.5};
    return {p.x / s + 0.5, p.y / s + 0.5};
}

// Finds the seats whose angular span meets the open fan's. `angles` holds seat centres in degrees,
// and the result holds indices into it.
std::set<int> DuziSeatPlacement::seatsUnderFan(const DuziViewContext& c, const std::vector<double>& angles, int count)
{
    std::set<int> under;
    const auto fan = DuziViewStaging::activeExpansion(c);
    if (!fan || count <= 0) return under;
    const int n = static_cast<int>(fan->items().size());
    if (n == 0) return under;
    const double w = c.geometry.expansionItemWidth(n, fan->origin());
    // Half a seat plus half the fan: with 8 seats and 3 items 20 wide, that is 22.5 + 30 = 52.5
    // degrees.
    const double reach = (360.0 / count) / 2 + w * n / 2;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        // Folds the difference into -180 to 180, so seats across the zero angle still count as
        // near: 350 against 10 gives 340, then -20.
        double d = std::fmod(angles[i] - fan->centreAngle, 360.0);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        if (std::abs(d) <= reach) under.insert(static_cast<int>(i));
    }
    return under;
}

std::optional<DuziSlotIndex> DuziSeatPlacement::slotAt(const DuziViewContext& c, Vec2 point)
{
    const double half = c.geometry.frameSize() / 2;
    const auto counts = slotCounts(c.view.group);
    const auto hit = c.geometry.slot({point.x - half, point.y - half}, counts);
    if (hit && hit->isExpansion()) return std::nullopt;
    return hit;
}

// Answers only in the preview and only while a fan is open. The hit test gets the fan and its
// origin, and a hit on a ring seat is dropped, the reverse of slotAt.
std::optional<DuziSlotIndex> DuziSeatPlacement::fanItemAt(const DuziViewContext& c, Vec2 point)
{
    if (!c.view.isPreview) return std::nullopt;
    const auto fan = DuziViewStaging::activeExpansion(c);
    if (!fan) return std::nullopt;
    const double half = c.geometry.frameSize() / 2;
    const auto counts = slotCounts(c.view.group);
    const auto hit = c.geometry.slot({point.x - half, point.y - half}, counts,
                                     DuziGeometry::OpenFan{fan->centreAngle, static_cast<int>(fan->items().size())},
                                     fan->origin());
    if (hit && hit->isExpansion()) return hit;
    return std::nullopt;
}

// Builds the fan a ring seat would open, centred on the seat's angle. It needs a group action
// whose ID resolves in the configuration to a group with layers and at least one item. A negative
// layer fails the count check, so a fan item cannot open a further fan.
std::optional<DuziExpansion> DuziSeatPlacement::expansionFor(const DuziViewContext& c, int layer, int slot)
{
    const int n = countOf(c.view.group, layer);
    if (n < 0 || slot < 0 || slot >= n) return std::nullopt;
    const DuziAction& action = c.view.group.layers[static_cast<std::size_t>(layer)].slots[static_cast<std::size_t>(slot)];
    if (action.kind != DuziActionKind::group || !action.groupID) return std::nullopt;
    const DuziGroup* ring = group(c.view.config, action.groupID);
    if (!ring || ring->layers.empty()) return std::nullopt;
    DuziExpansion fan{{layer, slot}, *ring, c.geometry.seatPolar(layer, slot, n, false).degrees, n};
    if (fan.items().empty()) return std::nullopt;
    return fan;
}

std::optional<DuziAction> DuziSeatPlacement::actionAt(const DuziViewContext& c, int layer, int slot)
{
    if (layer >= 0) {
        const int n = countOf(c.view.group, layer);
        if (n < 0 || slot < 0 || slot >= n) return std::nullopt;
        return c.view.group.layers[static_cast<std::size_t>(layer)].slots[static_cast<std::size_t>(slot)];
    }
    if (layer != DuziSlotIndex::expansionLayer) return std::nullopt;
    const auto fan = DuziViewStaging::activeExpansion(c);
    if (!fan) return std::nullopt;
    const auto items = fan->items();
    if (slot < 0 || slot >= static_cast<int>(items.size())) return std::nullopt;
    return items[static_cast<std::size_t>(slot)];
}

// Scales the union's bounds to fractions of `size` without moving the origin, unlike
// seatUnitPoint, which adds 0.5.
std::optional<Box> DuziSeatPlacement::unitBounds(const Path& seatsUnion, double size)
{
    // Written as a negation so that a NaN size is turned away along with zero and negative ones.
    if (!(size > 0) || seatsUnion.isEmpty()) return std::nullopt;
    const Box b = seatsUnion.controlBounds();
    return Box{b.x / size, b.y / size, b.width / size, b.height / size};
}

} // namespace vorn
