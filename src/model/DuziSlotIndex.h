#pragma once
// The address of a seat: a layer of the ring (0 innermost) and a slot on it, or, with layer -1, an
// item of the open fan. Not checked against a ring when made; readers that resolve it give nothing for
// an index out of range.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vorn {

struct DuziSlotIndex {
    static constexpr std::int64_t expansionLayer = -1;

    std::int64_t layer = 0;
    std::int64_t slot = 0;

    static DuziSlotIndex expansion(std::int64_t item) { return {expansionLayer, item}; }
    bool isExpansion() const { return layer == expansionLayer; }

    friend bool operator==(const DuziSlotIndex&, const DuziSlotIndex&) = default;
};

} // namespace vorn

template <>
struct std::hash<vorn::DuziSlotIndex> {
    std::size_t operator()(const vorn::DuziSlotIndex& index) const noexcept
    {
        // layer first, then slot, so (0, 1) and (1, 0) hash apart.
        std::size_t h = std::hash<std::int64_t>{}(index.layer);
        return h ^ (std::hash<std::int64_t>{}(index.slot) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    }
};
