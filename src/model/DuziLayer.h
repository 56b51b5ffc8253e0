#pragma once
// One layer of a ring: its slots in seat order.

#include "model/DuziAction.h"
#include "model/DuziHash.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace vorn {

struct DuziLayer {
    std::vector<DuziAction> slots;

    // `count` placeholder slots, each with its own identity; 0 gives a layer without slots.
    static DuziLayer empty(std::size_t count);

    // {"slots": [...]}. Reading needs "slots"; the slot count is not checked here (the editing
    // operations and the import checks keep layers within their limits).

    friend bool operator==(const DuziLayer&, const DuziLayer&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziLayer> {
    std::size_t operator()(const vorn::DuziLayer& layer) const noexcept { return vorn::duziHashOf(layer.slots); }
};
