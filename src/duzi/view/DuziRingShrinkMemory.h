#pragma once
// Which of a ring's shrunk hover pictures are worth keeping. A pointer sweeping round the ring leaves
// each seat it crossed easing back from its hover for half a second, shrunk on a grid (see
// DuziSeatHoverSteps::keepShrunk) and resampled wherever the frame is drawn again; the next sweep
// finds it still easing and starts it over on the same way. Kept as a picture per grid point, the
// seat is composited instead. But a hover from rest and its leave pass each grid point once or twice:
// a picture made then costs a resample into a cleared picture for nothing, and the hover steps warmed
// before a first hover would no longer spare its frames any drawing. So a shrunk picture is kept only
// in a pass that started while its seat was still easing from the last one (a pass runs from one
// hover's start to the next's), and only once it was shown in an earlier pass.

#include <cstddef>
#include <string>
#include <unordered_map>

namespace vorn {

class DuziRingShrinkMemory {
public:
    // Beyond this many remembered pictures the memory starts again, so a long session stays bounded.
    static constexpr std::size_t remembered = 4096;

    struct Pass {
        long number = 0;
        bool sweeping = false; // it started while the seat was still moving
    };
    // Called for every seat on every frame, hovered or not, with whether its drawing still moves: the
    // pass the seat is in (a new one from each frame where its hover starts).
    Pass pass(const std::string& seat, bool hovered, bool moving);
    // Whether the picture named `key` is to be kept in `pass`: a sweeping pass, and the picture was first
    // shown in an earlier pass. The first time it is shown, it is remembered with its pass.
    bool keeps(const std::string& key, Pass pass);

private:
    struct Seat {
        bool hovered = false;
        bool moving = false;
        Pass pass{};
    };
    std::unordered_map<std::string, Seat> seats_;
    std::unordered_map<std::string, long> shown_; // a picture's name → the pass it was first shown in
};

} // namespace vorn
