#pragma once
// The outlines of many seats as one path: each seat's outline appended in the caller's order, no
// geometric union. Whoever fills it relies on the fill rule (the plate's cut-out fills it as a hole).

#include "duzi/view/DuziDesignPieces.h"

#include <vector>

namespace vorn {

struct DuziSeatsUnion {
    std::vector<DuziSlotShape> seats;

    // The outlines in `rect`, the ring's centre at its middle; empty for no seats.
    Path path(Box rect, const DuziDesignPieces& pieces) const;
};

} // namespace vorn
