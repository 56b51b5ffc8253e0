#pragma once
// Seat outlines kept from one frame to the next under a name (a seat's body, its plate tile, its
// accessibility element). A ring traces every seat's outline for each of these on every frame although
// the seats rarely move; a kept outline is handed back whenever everything it is traced from (the
// pieces that trace it, the seat's shape, the rectangle it is drawn in) equals what the kept one was
// traced from, and traced afresh otherwise, so it is always the outline a fresh trace gives. Handing
// back the same path also shares its points, so the renderer's comparison of this frame with the last
// finds it equal at once.
//
// Kept under the name (a hashed index: a ring asks for dozens a frame, too many to search one by one),
// and handed back only when the whole input it was traced from, compared with `==`, is the one asked
// for. Counted in the cache registry as "seat outlines"; while it keeps nothing, every outline is traced.

#include "duzi/view/DuziDesignPieces.h"

#include <cstddef>
#include <string>
#include <unordered_map>

namespace vorn {

class DuziKeptSeatOutlines {
public:
    // More names than any ring and its fans hold at once: past it, every kept outline is forgotten
    // (and traced again when next asked for), so names that come and go cannot grow the memory.
    static constexpr std::size_t limit = 512;

    // The outline of `shape` traced by `pieces` in `rect`, kept under `name`.
    const Path& outline(const DuziDesignPieces& pieces, const std::string& name, const DuziSlotShape& shape, Box rect);
    // The control bounds of that outline.
    Box bounds(const DuziDesignPieces& pieces, const std::string& name, const DuziSlotShape& shape, Box rect);
    std::size_t size() const { return kept_.size(); }

private:
    // Everything an outline is traced from.
    struct Input {
        const DuziDesignPieces* pieces = nullptr;
        DuziSlotShape shape{};
        Box rect{};
        friend bool operator==(const Input&, const Input&) = default;
    };
    struct Kept {
        Input input{};
        Path outline{};
        bool hasBounds = false;
        Box bounds{};
    };
    Kept& kept(const DuziDesignPieces& pieces, const std::string& name, const DuziSlotShape& shape, Box rect);
    std::unordered_map<std::string, Kept> kept_;
    Kept fresh_; // the outline traced while nothing is kept
};

// The name of the store entry that keeps a ring's seat outlines.
inline constexpr const char* duziKeptSeatOutlinesName = "seat|keptOutlines";

// The outline kept in `store`'s entry of that name; traced afresh where `store` is null (a seat drawn with no store keeps nothing).
Path duziKeptSeatOutline(DuziDesignStore* store, const DuziDesignPieces& pieces, const std::string& name,
                         const DuziSlotShape& shape, Box rect);

} // namespace vorn
