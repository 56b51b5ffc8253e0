#pragma once
// Seat outlines kept from one frame to the next under a name (a seat's body, its plate tile, its
// accessibility element). A ring traces every seat's outline for each of these on every frame although
// the seats rarely move; a kept outline is handed back whenever everything it is traced from (the
// pieces that trace it, the seat's shape, the rectangle it is drawn in) equals what the kept one was
// traced from, and traced afresh otherwise, so it is always the outline a fresh trace gives. Handing
// back the same path also shares its points, so the renderer's comparison of this frame with the last
// finds it equal at once.
//
// A KeptMemo whose input is the name with all of that, compared whole with `==`; one outline is kept
// per name (a new trace replaces the name's older one). Counted in the cache registry as "kept seat
// outlines", bounded, emptied with every other store when no ring has been shown for a minute, and
// traced every time while the registry keeps nothing.

#include "duzi/view/DuziDesignPieces.h"
#include "toolkit/layer/KeptMemo.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace vorn {

// Everything a kept seat outline is traced from, and the name it is kept under.
struct DuziSeatOutlineInput {
    std::string name;
    const DuziDesignPieces* pieces = nullptr;
    DuziSlotShape shape{};
    Box rect{};
    friend bool operator==(const DuziSeatOutlineInput&, const DuziSeatOutlineInput&) = default;
};

} // namespace vorn

// The memo looks for a name by its hash first; `==` still decides.
template <>
struct std::hash<vorn::DuziSeatOutlineInput> {
    std::size_t operator()(const vorn::DuziSeatOutlineInput& input) const noexcept { return std::hash<std::string>{}(input.name); }
};

namespace vorn {

class DuziKeptSeatOutlines {
public:
    // More names than any ring and its fans hold at once: past it, the least recently asked for is
    // forgotten (and traced again when next asked for), so names that come and go cannot grow the memory.
    static constexpr std::size_t limit = 512;

    DuziKeptSeatOutlines();

    // The outline of `shape` traced by `pieces` in `rect`, kept under `name`.
    const Path& outline(const DuziDesignPieces& pieces, const std::string& name, const DuziSlotShape& shape, Box rect);
    // The control bounds of that outline.
    Box bounds(const DuziDesignPieces& pieces, const std::string& name, const DuziSlotShape& shape, Box rect);
    std::size_t size() const { return kept_->size(); }
    std::size_t bytes() const { return kept_->bytes(); }

private:
    struct Kept {
        Path outline{};
        Box bounds{};
    };
    const Kept& kept(const DuziDesignPieces& pieces, const std::string& name, const DuziSlotShape& shape, Box rect);
    // Owned through a pointer: a design store moves its entries into place.
    std::unique_ptr<KeptMemo<DuziSeatOutlineInput, Kept>> kept_;
};

// The name of the store entry that keeps a ring's seat outlines.
inline constexpr const char* duziKeptSeatOutlinesName = "seat|keptOutlines";

// The outline kept in `store`'s entry of that name; traced afresh where `store` is null (a seat drawn with no store keeps nothing).
Path duziKeptSeatOutline(DuziDesignStore* store, const DuziDesignPieces& pieces, const std::string& name,
                         const DuziSlotShape& shape, Box rect);

} // namespace vorn
