#pragma once
// The hue wheel's geometry: hue is the angle from the right, growing clockwise on screen (y grows
// downward), saturation the distance from the centre over the radius. The wheel keeps the brightness
// chosen on the shade strip; the strip keeps hue and saturation.

#include "base/Rgba.h"
#include "settings/colour/DuziHsb.h"

namespace vorn {

struct DuziHueWheelMaths {
    // The colour a touch at (x, y) in the wheel's own square (side 2 × radius) picks, given the colour
    // it shows now: outside the disc saturation is full; brightness at or below the strip's floor (0.12)
    // becomes 0.12, so picking on black gives a colour that can be seen.
    static Rgba pickColour(double x, double y, double radius, const Rgba& current);
    // The knob's offset from the centre.
    static void knobOffset(const DuziHsb& hsb, double radius, double& dx, double& dy);
    // The knob's fill: the colour, but never darker than brightness 0.35, so it stays visible.
    static Rgba knobColour(const DuziHsb& hsb);
};

} // namespace vorn
