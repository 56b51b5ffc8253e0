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
    // At most this many are kept until then: a dozen or so for each of a ring's seats, a sweep's
    // worth. Sweeps of every pace would otherwise fill the renderer's store with pictures of their
    // own and push out the hover steps warmed for every hover.
    static constexpr std::size_t keptAtMost = 192;

    struct Pass {
        long number = 0;
        bool sweeping = false; // it started while the seat was still moving
    };
    // Called for every seat on every frame, hovered or not, with whether its drawing still moves: the
    // pass the seat is in (a new one from each frame where its hover starts).
    Pass pass(const std::string& seat, bool hovered, bool moving);
    // Whether the picture named `key` is to be kept in `pass`: a sweeping pass, and the picture was first
    // shown in an earlier pass (and fewer than keptAtMost are kept). The first time it is shown, it is
    // remembered with its pass.
    bool keeps(const std::string& key, Pass pass);

private:
    struct Seat {
        bool hovered = false;
        bool moving = false;
        Pass pass{};
    };
    std::unordered_map<std::string, Seat> seats_;
    struct Shown {
        long pass = 0; // the pass it was first shown in
        bool kept = false;
    };
    std::unordered_map<std::string, Shown> shown_; // by the picture's name
    std::size_t kept_ = 0;
};

} // namespace vorn
