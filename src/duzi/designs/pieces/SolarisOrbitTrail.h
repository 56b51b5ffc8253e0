#pragma once
// The wake of a lit solaris moon along its orbit: 80 short arcs, 40 each way over 50° of the orbit,
// bright and wide at the moon and thinning to a hairline, with a blurred glow under them. Drawn with
// the sun on the +x side, the moon in the middle of a square of side 2·orbit + 80·scale.

#include "duzi/view/DuziDesignPieces.h"

#include <vector>

namespace vorn {

struct SolarisTrailPiece {
    Path path{};
    double weight = 0; // 1 at the moon, (1/40)^1.6 at the far end
};

inline constexpr int kSolarisTrailPiecesPerSide = 40;

// The pieces in a canvas of side `canvas` (the moon in its middle, the sun `orbit` to its right):
// direction −1 (angles falling from π, down on screen) first, then +1.
std::vector<SolarisTrailPiece> solarisTrailPieces(double orbit, double canvas);

double solarisTrailCanvas(const SolarisOrbitTrail& trail);

// The trail at opacity `level` (0 … 1); nothing for an orbit of 1 point or less.
Layer solarisOrbitTrailLayer(const SolarisOrbitTrail& trail, double level);

DuziDesignDrawing drawSolarisOrbitTrail(const SolarisOrbitTrail& trail, const DuziDesignFrame& frame);

} // namespace vorn
