#pragma once
// Where an open ring's pointer light stands for one pointer sample: on the hub the ring's centre, on a
// seat or fan item that seat's centre, elsewhere on the ring or its fan the pointer itself, pulled in so
// the glow stays inside the panel; nowhere off the ring and its fan or while the light is off. Ring
// coordinates (y down), as the pointer's offset `q` from the ring's centre.

#include "duzi/panel/DuziGeometry.h"
#include "model/DuziAppearance.h"
#include "model/DuziSlotIndex.h"

#include <optional>
#include <span>

namespace vorn {

struct DuziPointerLightTarget {
    const DuziGeometry& geometry;
    const DuziAppearance& appearance; // the ring's appearance in effect
    std::span<const int> slotCounts;  // the ring's layers
    std::optional<DuziGeometry::OpenFan> fan{};
    std::optional<DuziFanOrigin> origin{};

    // The light's point for the pointer at `q` with `hit` under it (the hub when `onHub`).
    std::optional<DuziPoint> at(DuziPoint q, std::optional<DuziSlotIndex> hit, bool onHub) const;
    // The centre of a seat or fan item; none for one that is not on the ring or its open fan.
    std::optional<DuziPoint> seatCentre(DuziSlotIndex seat) const;
};

} // namespace vorn
