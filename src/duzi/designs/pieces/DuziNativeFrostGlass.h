#pragma once
// Frost on the live ring: clear glass under the ultra-thin material and a black (dark) or white (light)
// veil, with the plate's edge strokes when asked. Drawn in the plate's own scheme whatever the ring's.
// `glass` and `frostsSmallPiece` are carried for the caller and change nothing.

#include "duzi/view/DuziDesignPieces.h"

namespace vorn {

struct DuziNativeFrostGlass {
    Path shape{};
    bool isDark = false;
    double glass = 0;
    double transparency = 0;
    double scale = 1;
    bool drawsEdge = false;
    bool frostsSmallPiece = false;

    Layer layer(const DuziDesignEnvironment& environment) const;
};

} // namespace vorn
