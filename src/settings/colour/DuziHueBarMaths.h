#pragma once
// The prism hue bar: it chooses a hue, never a colour, so it always writes saturation 0.84 and full
// brightness. Accessibility steps wrap round (0.98 + 0.04 gives 0.02).

#include "base/Rgba.h"

#include <string>

namespace vorn {

struct DuziHueBarMaths {
    static constexpr double kSaturation = 0.84;
    static constexpr double kStep = 0.04;

    static double knobX(double hue, double width, double knob) { return knob / 2 + hue * (width - knob); }
    // The hue a touch at x gives, 0...1 (0 left of the first knob place and for NaN).
    static double hueAt(double x, double width, double knob);
    // One accessibility step, wrapped into 0...1.
    static double stepped(double hue, int direction);
    // "N degrees".
    static std::string accessibilityValue(double hue);
    // The colour the bar writes and shows for a hue.
    static Rgba colourOf(double hue);
};

} // namespace vorn
