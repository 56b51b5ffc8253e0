#pragma once
// The lit face of a hovered solaris moon, its sun side turned by the face's `facing`: a dashed line to
// the sun, two glow rings, a bright sun-side gradient and a thin reflection crescent on the sun-side rim.
// It fades in and out over 0.5 s (ease in-out) while the glow rings grow from 70 %.

#include "duzi/view/DuziDesignPieces.h"

#include <optional>

namespace vorn {

// The colour mixed 45 % towards white, opaque.
Rgba solarisLightened(Rgba colour);

// A horizontal segment along +x from `from` to `to` past `centre`.
Path solarisSunLinePath(Vec2 centre, double from, double to);

// The crescent on the +x side of a circle of `radius` about `centre`, `thickness` thick in its middle
// and tapering to nothing at ±`halfAngleDegrees`.
Path solarisReflectionPath(Vec2 centre, double radius, double halfAngleDegrees, double thickness);

// Where the sun line runs, as distances from the moon's centre; none without a distance to the sun.
struct SolarisSunLineSpan {
    double from = 0;
    double to = 0;
};
std::optional<SolarisSunLineSpan> solarisSunLineSpan(const SolarisSunlitFace& face);

// The face at lit level `level` (0 … 1) in a square of side 2·radius, the moon's centre in its middle
// (lines and glows reach beyond it), already turned to the sun: its parts in drawing order, the line
// under the rings, the rings, the lit face over them and the far line, each a kept picture at the
// face's opacity.
Layer solarisSunlitFaceLayer(const SolarisSunlitFace& face, double level);

DuziDesignDrawing drawSolarisSunlitFace(const SolarisSunlitFace& face, const DuziDesignFrame& frame);

} // namespace vorn
