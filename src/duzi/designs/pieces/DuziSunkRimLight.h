#pragma once
// The rim light of the hovered seat (or hub) that sinks the lit seat by 3.5 % towards its anchor when
// the light arrives (0.6 s), once per hovered seat: a new identity replays the sink.

#include "duzi/view/DuziDesignPieces.h"

#include <string>

namespace vorn {

inline constexpr double kDuziRimSinkDuration = 0.6;

// The identity the sink is kept under: the one given, else one made from the lit circle or outline.
std::string duziSunkRimIdentity(const DuziSunkRimLight& light);

// The sliver at sink level `sunk` (0 … 1) in a square of side `canvas`.
Layer duziSunkRimLightLayer(const DuziSunkRimLight& light, double sunk);

DuziDesignDrawing drawDuziSunkRimLight(const DuziSunkRimLight& light, const DuziDesignFrame& frame);

} // namespace vorn
