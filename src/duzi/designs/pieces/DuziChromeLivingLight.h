#pragma once
// Six soft arcs of white light that drift around the chrome bezel, added onto the texture beneath and
// shown only on the bezel's band. A pure function of the wall clock (seconds since 1 January 2001); it
// keeps its last pose while the settings preview is hidden and draws nothing under reduced motion.

#include "duzi/view/DuziDesignPieces.h"

#include <array>
#include <vector>

namespace vorn {

inline constexpr std::array<double, 6> livingLightAngles{323, 14, 73, 147, 204, 272};

// One arc's 19 stops: clear at both ends, a raised-cosine bump of `brightness` over `width` of a turn
// centred at location 0.5.
std::vector<GradientStop> livingLightStops(double width, double brightness);

// The six arcs at time t in a `side` square, before blur and mask: one angular gradient of their light
// combined, sampled `samples` times round the turn. Blurred by a fiftieth of the side (a few degrees
// round the band), samples every 2 degrees show the light within a level of finer ones, and each frame
// compares and copies the gradient's stops a few times over.
inline constexpr int livingLightSamples = 180;
Layer livingLightArcs(double side, double t, int samples = livingLightSamples);

// The layer in its `side` square; the pose of a hidden preview is kept in the store. A large light is
// kept in pieces that hug the bezel's band, which add the same pixels as one picture.
DuziDesignDrawing duziChromeLivingLight(double side, const DuziDesignFrame& frame);

} // namespace vorn
