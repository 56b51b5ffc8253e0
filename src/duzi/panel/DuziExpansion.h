#pragma once
// One open group fan: the group seat of the ring that opened it, the ring the group slot points to
// (its first layer supplies the items), the parent seat's polar angle and the parent layer's seat
// count. Two expansions are equal when all four fields are; the panel tells a new fan from the one
// already shown by that.

#include "duzi/panel/DuziFanOrigin.h"
#include "model/DuziSlotIndex.h"

#include "model/DuziAction.h"
#include "model/DuziGroup.h"

#include <optional>
#include <vector>

namespace vorn {

class DuziGeometry;
struct DuziConfiguration;

struct DuziExpansion {
    DuziSlotIndex parent;
    DuziGroup group;
    double centreAngle = 0; // degrees, the parent seat's angle at display time
    int parentSlots = 0;

    // The non-empty slots of the group's first layer, in stored order: fan item i is the i-th of them.
    std::vector<DuziAction> items() const;
    // Where the fan starts, for placing and hit-testing its items; none for a parent off the ring.
    std::optional<DuziFanOrigin> origin() const;

    // The fan of the group seat at `seat` of the shown ring, or none when that seat holds no group
    // slot, its ring is missing or has no layers, or its first layer has no items.
    static std::optional<DuziExpansion> of(const DuziGroup& ring, DuziSlotIndex seat, const DuziConfiguration& config,
                                           const DuziGeometry& geometry);

    friend bool operator==(const DuziExpansion&, const DuziExpansion&) = default;
};

} // namespace vorn
