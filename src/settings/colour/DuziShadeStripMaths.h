#pragma once
// The shade strip: brightness from 0.12 at the leading end to 1 at the trailing end, keeping hue and
// saturation. A colour darker than the floor sits left of the first knob place and reads a negative
// percentage; the first drag or step lifts it to the floor.

#include "base/Rgba.h"

#include <string>

namespace vorn {

struct DuziShadeStripMaths {
    static constexpr double kFloor = 0.12;
    static constexpr double kSpan = 0.88;

    // Position along the strip (0...1 for brightness in range) and back.
    static double position(double brightness) { return (brightness - kFloor) / kSpan; }
    static double knobX(double brightness, double width, double knob);
    // The brightness a touch at x gives: the floor left of the first knob place (or for NaN), 1 past
    // the last.
    static double brightnessAt(double x, double width, double knob);
    // One accessibility step (±0.1), held within floor...1.
    static double stepped(double brightness, int direction);
    // "N percent" for the position.
    static std::string accessibilityValue(double brightness);
    // The colour with the same hue and saturation at a new brightness, opaque.
    static Rgba withBrightness(const Rgba& colour, double brightness);
};

} // namespace vorn
