#pragma once
// The original glow's hover as a few kept pictures. While that hover moves, a seat shows its face, the
// light rim fading over it and the glow fading in over both, all shrunk about the icon point: three
// seat-sized rasters resampled on every frame, for each seat still moving. The rim and the glow fade on
// one curve, so the three are kept as one picture per step of that fade (a bounded set per seat), and a
// moving seat composites that one picture under its shrink instead. Where the rim and the glow do not move together, the seat is drawn at its live levels.

#include "duzi/view/DuziWedgeView.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziSeatHoverSteps {
    // Steps between rest and lit. Rounding the glow's level to the nearest 32nd moves its fill, sheen and
    // inner shade by a level or two of a channel; only its white edge line, the one piece at full opacity,
    // moves by up to four, along a stroke two points wide. Twice the steps would double each seat's
    // pictures for a difference no eye finds.
    static constexpr int steps = 32;

    // The rim's level where the glow's is `glow`: both fade on one curve, the rim from 1 to 0.12.
    static double rimLevel(double glow) { return 1 - 0.88 * glow; }
    // The step nearest `glow` (0 … steps); none when the rim (when drawn) is not where the glow puts it.
    static std::optional<int> stepOf(double glow, std::optional<double> rim);

    // The levels kept for `seat` that move this picture: the glow's and the light rim's.
    static std::string glowLevelKey(const DuziWedgeView& seat) { return seat.identity + "|originalGlow"; }
    static std::string rimLevelKey(const DuziWedgeView& seat) { return seat.identity + "|lightRim"; }

    // The shrink the seat is drawn at where the glow's shrink about `anchor` stands at `shrink`: none (1)
    // while it moves no point of `bounds` by `shrinkSnap` or more. A seat moving under a shrink that
    // close to 1 is resampled on every frame for a change no eye finds (the shrink's long tail back
    // to rest, and its first frame on the way in); drawn unshrunk, it only composites its picture.
    static constexpr double shrinkSnap = 0.25; // points: half a pixel at two pixels a point
    static double shownShrink(double shrink, const Box& bounds, Vec2 anchor);

    // A fan item's steps are made as its hover goes (the ring's are warmed before), and while its shrink
    // moves each one is resampled on every frame, over and over as a pointer runs along the fan. So
    // there a step's picture is kept at the shrinks it is shown at, on a grid whose neighbours move no
    // point of `bounds` by more than `shrinkStep`: a hover that passes the same shrinks again copies
    // them. The shrink is drawn at the nearest point of the grid, an eighth of a pixel off at most.
    static constexpr double shrinkStep = shrinkSnap / 2; // points: a quarter of a pixel at two pixels a point
    // The grid point nearest `shrink` about `anchor`: its index (0 at rest, counting inwards) and its shrink.
    struct SteppedShrink {
        long index = 0;
        double shrink = 1;
    };
    static SteppedShrink steppedShrink(double shrink, const Box& bounds, Vec2 anchor, double step = shrinkStep);
    // A ring seat's steps are warmed before its hover and need no picture per shrink; but a pointer
    // running round the ring leaves every seat it crossed easing back from a shrink that moves its far
    // corner by a point or less for half a second, resampled on every frame. Shrunk on a grid whose
    // neighbours move no point by more than `ringShrinkStep`, most of those frames draw the seat as
    // the frame before did: nothing of it changes, so nothing of it is drawn. The grid point nearest
    // the shrink is a quarter pixel off at most (at two pixels a point).
    static constexpr double ringShrinkStep = shrinkSnap; // points
    // Where `looks` is one step's picture of a fan item (see keep), it becomes that picture shrunk to the
    // grid point nearest `shrink` about `anchor`, kept as its own picture: true. Where it is a ring
    // seat's step picture (with no glass picture beneath it, which would have to shrink with it), it
    // becomes that picture under the ring's grid shrink, not kept apart: true. Otherwise nothing
    // changes (the seat is then to be shrunk as a whole): false.
    static bool keepShrunk(const DuziWedgeView& seat, double shrink, const Box& bounds, Vec2 anchor, std::vector<Layer>& looks);

    // A ring seat's step picture under its grid shrink (made by keepShrunk) within `seat`, searched
    // through unnamed groups; null when there is none.
    static Layer* ringShrunk(Layer& seat);
    // The name of that picture kept as shown: its step's and its shrink's.
    static std::string ringShrunkKey(const Layer& shrunk);
    // That picture kept as shown under `key`: composited where it is drawn again, not resampled.
    static void keepRingShrunk(Layer& shrunk, std::string key);

    // `looks` are the seat's face, what fades over it and its hover looks, back to front, at the live
    // levels in `frame`. While the original glow moves, they become one kept picture at the nearest
    // step (the rim and the glow at that step's levels); otherwise they are left as they are.
    static void keep(const DuziWedgeView& seat, DuziSeatFrame& frame, std::vector<Layer>& looks);
    // The same picture at `step`, for warming it before a hover needs it.
    static void keepAt(const DuziWedgeView& seat, int step, std::vector<Layer>& looks);
};

} // namespace vorn
