#pragma once
// The picture of a design still to come: a soft light circling the centre, eight segments that light
// up as it passes and fade behind it like a spinner's trail, a breathing glow in the middle and the
// card's symbol on top. A pure function of the canvas size and the clock; nothing scales with the
// canvas, the mark stays centred at its own point sizes.

#include "toolkit/layer/Layer.h"

#include <optional>

namespace vorn {

struct DuziComingSoonMark {
    static constexpr int kSegments = 8;

    // Angles in radians, clockwise with y downwards.
    static double orbitAngle(double t) { return 0.45 * t; }
    static double breath(double t);
    // The white opacity of segment `i` (from the one just past the top, clockwise).
    static double segmentOpacity(int i, double t);
    static double glowOpacity(double t);
    static double symbolOpacity(double t);

    // The mark for a `width` × `height` canvas at `t` seconds; `symbol` is drawn centred (its own
    // coordinates centred on the origin).
    static LayerTree build(double width, double height, double t, std::optional<Layer> symbol = std::nullopt);
};

} // namespace vorn
