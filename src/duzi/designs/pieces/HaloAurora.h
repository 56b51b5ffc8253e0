#pragma once
// The halo's aurora hover look: a deep blue glass pane inside the outline in which three coloured
// lights drift, a soft white spark at the anchor, a brighter rim and a highlight running round the
// outline once every 2.6 s. It fades in linearly over 0.75 s and out over 0.28 s; the frame is gone once
// the level falls to 0.001, and with it every per-frame redraw.

#include "duzi/view/DuziDesignPieces.h"
#include "toolkit/animation/Animated.h"

#include <string>

namespace vorn {

// The values one frame of the aurora derives from its inputs and level.
struct HaloAuroraFrame {
    double unit = 0;   // R
    Vec2 anchor{};     // A, in the square
    Vec2 unitAnchor{}; // A as a unit point (A itself when the square is 1 point or less)
    double reveal = 0;
    double depthEdge = 0; // M
    double spark = 0;     // P
    double rim = 0;       // N
    double edgeFade = 0;
    Vec2 along{};  // unit vector along the ring at the anchor's angle
    Vec2 inward{}; // unit vector towards the ring's centre

    static HaloAuroraFrame at(const HaloAuroraFx& fx, double level);
    // The frame's layer in the aurora's square, the edge and lights `elapsed` seconds into their run.
    static Layer layer(const HaloAuroraFx& fx, double level, double edgeElapsed, double blobsElapsed);
};

// The highlight round the outline: two strokes whose angular gradients turn once per lap.
struct HaloAuroraEdge {
    static constexpr double lap = 2.6;
    // The highlight's turn after `elapsed` seconds, in radians from 0 up to one full turn.
    static double phase(double elapsed);
    static Layer layer(const Path& shape, double scale, Vec2 centre, double fade, double elapsed);
};

// The three drifting lights, composed as one offscreen group of box × box, revealed from the centre.
// The reveal (a soft disc that only grows with the level) is kept under `revealKey`.
struct HaloAuroraBlobs {
    static Layer layer(double unit, double box, Vec2 along, Vec2 inward, double reveal, double size, double elapsed,
                       const std::string& revealKey);
};

struct HaloAuroraState {
    Animated<double> level{};
    bool active = false;
    bool seen = false;
    bool present = false; // the frame is in the tree
    double t0 = 0;        // when the frame last appeared: the edge's and lights' phase 0
    bool settled(double now) const { return !level.isAnimating(now); }
};

DuziDesignDrawing haloAuroraFx(const HaloAuroraFx& fx, const DuziDesignFrame& frame);

} // namespace vorn
