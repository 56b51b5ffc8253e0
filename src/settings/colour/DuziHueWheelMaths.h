#pragma once
// The hue wheel's geometry: hue is the angle from the right, growing clockwise on screen (y grows
// downward), saturation the distance from the centre over the radius. The wheel keeps the brightness
// chosen on the shade strip; the strip keeps hue and saturation.

#include "base/Rgba.h"
#include "settings/colour/DuziHsb.h"

#include <string>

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

    // The wheel from the keyboard and assistive technology: a hue step of 0.04 that wraps round (as
    // the prism bar's), a saturation step of 0.1 held within 0...1. Brightness is kept, lifted to the
    // strip's floor as a pick lifts it. A hue step on a grey also gives it the first saturation step:
    // turning a colourless knob would otherwise change nothing a person can see or hear.
    static constexpr double kSaturationStep = 0.1;
    static Rgba stepped(const Rgba& current, int hueDirection, int saturationDirection);
    // The hue set from outside in degrees (any finite number, taken round the circle), saturation and
    // brightness kept as a step keeps them.
    static Rgba withHueDegrees(const Rgba& current, double degrees);
    // "N degrees, M percent saturation".
    static std::string accessibilityValue(const DuziHsb& hsb);
};

} // namespace vorn
