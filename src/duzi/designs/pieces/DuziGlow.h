#pragma once
// Soft round glows: the gradient stops of a smooth radial falloff, the glow disc built from two of
// them, and the pointer glow that places a disc where the pointer light stands.

#include "duzi/panel/DuziPointerLight.h"
#include "duzi/view/DuziDesignPieces.h"
#include "toolkit/layer/Fill.h"

#include <vector>

namespace vorn {

struct DuziFalloffPoint {
    double location = 0;
    double opacity = 0;
};

// Stops through the control points along a monotone cubic curve, ten per segment and one at the end
// (10(n − 1) + 1); none for fewer than two points. The brightest parts are pushed towards white by up
// to `whitening`.
std::vector<GradientStop> duziFalloffStops(const std::vector<DuziFalloffPoint>& points, Rgba colour, double whitening);

// The disc in a square of side 2·radius (its centre at (radius, radius)); strength and spread are used
// clamped to 0 … 1. Nothing for a radius that is not a positive number.
Layer duziGlowDiscLayer(const DuziGlowDisc& disc);

struct DuziPointerGlow {
    const DuziPointerLight* light = nullptr;
    double strength = 0;
    double spread = 0;
    double radius = 0;
    Rgba colour{};
};

// A glow disc moved from the middle of `area` by the light's point; nothing while the strength is
// 0.001 or less or the light has no point.
Layer duziPointerGlowLayer(const DuziPointerGlow& glow, Vec2 area);

} // namespace vorn
