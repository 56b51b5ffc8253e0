#pragma once
// A ring seat's body kept from the frame it was built in, handed back while nothing it was made from
// has changed: while an opening effect plays, every seat is built again every frame though only its
// placement, fade and light move, and its body (the surface, the hover looks, the edge) costs more to
// build than all the rest of the seat.
//
// A kept body is the same as a new one when all it was made from is the same:
// - the seat's inputs (DuziSeatInputs: every field of its view but the two callbacks it only hands on);
// - the frame's environment but its clocks, the same pieces, store and levels;
// - every level it read through its frame, each settled at the value it gave (its frame notes them,
//   and levels are read through the frame alone), none of them moving or restarted;
// - every drawing the pieces gave it one that follows from its parameters and levels that settle on
//   targets those parameters name (DuziWatchedPieces), and the body itself not moving: so no clock
//   changes it;
// - the store's entries it used still there (asked for again, they are kept for the next frame too).
// The first two are the memo's input, compared whole; the reads are checked against the frame as it
// stands. A body that fails any of these is built afresh; one that moves is not kept, and its seat is built
// without notes until a body of it stands still. (The original glow's hover
// steps and grid shrinks are worked out from the seat's levels and inputs alone, so they hold too.)

#include "duzi/view/DuziWedgeView.h"
#include "toolkit/layer/KeptMemo.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vorn {

// Where a ring keeps its seats' bodies in its design store.
inline constexpr const char* duziSeatBodyMemoryName = "ring|seatBodies";

class DuziSeatBodyMemory {
public:
    // At most this many bodies (each seat in each of the looks it was shown in); the least recently
    // used goes first.
    static constexpr std::size_t most = 256;

    DuziSeatBodyMemory();
    DuziSeatBodyMemory(DuziSeatBodyMemory&&) noexcept;
    DuziSeatBodyMemory& operator=(DuziSeatBodyMemory&&) noexcept;
    ~DuziSeatBodyMemory();

    // The body of `seat` in `frame`: the kept one when it may be, else built (and kept when it may be).
    Layer body(const DuziWedgeView& seat, DuziSeatFrame& frame);

    // Bodies handed back without building, and bodies built, since the memory was made.
    std::uint64_t reused() const { return reused_; }
    std::uint64_t built() const { return built_; }
    std::size_t size() const;
    // Lets go of every kept body.
    void clear();

    // Whether two seats' inputs are the same for their bodies (all but the callbacks).
    static bool sameInputs(const DuziWedgeView& a, const DuziWedgeView& b)
    {
        return static_cast<const DuziSeatInputs&>(a) == static_cast<const DuziSeatInputs&>(b);
    }

    // All a body is made from that is known before it is built. Compared whole.
    struct Input {
        const void* levels = nullptr;
        const DuziDesignStore* store = nullptr;
        const DuziDesignPieces* pieces = nullptr;
        DuziSeatInputs seat{};
        DuziDesignEnvironment environment{}; // clocks left out
        friend bool operator==(const Input&, const Input&) = default;
    };
    // A kept body, with what it read while built: it holds while those reads give what they gave.
    struct Kept {
        DuziSeatReads reads{};
        std::vector<std::string> entries{};
        Layer body{};
    };

private:
    static bool readsHold(const Kept& kept, const DuziSeatFrame& frame);

    std::unique_ptr<KeptMemo<Input, Kept>> kept_; // owned through a pointer, so the memory moves
    // Seats whose last noted body could not be kept, built plainly until one stands still.
    std::unordered_set<std::string> unkept_;
    std::uint64_t reused_ = 0;
    std::uint64_t built_ = 0;
};

} // namespace vorn
