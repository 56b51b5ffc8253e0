#pragma once
// The band of hues the hue bar and the hue wheel are painted with.

#include "base/Rgba.h"

#include <vector>

namespace vorn {

// The hues start + i × step (each computed afresh from i, never by adding up steps) that have not
// passed `end`, `end` itself included when one lands on it exactly. A step of 0, a step pointing away
// from `end` or a NaN anywhere gives the start hue alone, so the list always ends. At most
// kMaximumSpectrumHues hues.
std::vector<double> hueSpectrumHues(double start, double end, double step);
inline constexpr std::size_t kMaximumSpectrumHues = 4096;

// Those hues as opaque colours of the given saturation at full brightness.
std::vector<Rgba> hueSpectrumColours(double start, double end, double step, double saturation);

// What both pickers draw: 0 through 1 by a twelfth (13 colours, the last red again).
inline constexpr double kSpectrumStep = 1.0 / 12.0;

} // namespace vorn
