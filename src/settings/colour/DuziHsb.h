#pragma once
// Hue, saturation and brightness of an sRGB colour, each 0...1, and back. The colour pickers work in
// these terms: the wheel picks hue and saturation, the shade strip brightness, the prism bar a hue.

#include "base/Rgba.h"

namespace vorn {

struct DuziHsb {
    double hue = 0;
    double saturation = 0;
    double brightness = 1;

    friend bool operator==(const DuziHsb&, const DuziHsb&) = default;

    // A grey reads hue 0 and saturation 0; black reads brightness 0. Components outside 0...1 are
    // clamped first and NaN counts as 0, so the answer is always in range.
    static DuziHsb of(const Rgba& colour);
    // The opaque sRGB colour (opacity `alpha`). A hue of 1 is the same red as 0.
    Rgba colour(double alpha = 1) const;
};

} // namespace vorn
