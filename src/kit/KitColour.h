#pragma once
// The colours of the settings window. A grey N is the opaque sRGB grey whose channels are all N/255.
// The tint is white in the dark scheme and black in the light one, used at low opacities for fills,
// washes and borders. Inks: primary 246 / 30, secondary 203 / 53, captions and readouts 178 / 106.

#include "base/Rgba.h"

namespace vorn {

inline Rgba grey(double level, double opacity = 1) { return {level / 255, level / 255, level / 255, opacity}; }
inline Rgba white(double opacity = 1) { return {1, 1, 1, opacity}; }
inline Rgba black(double opacity = 1) { return {0, 0, 0, opacity}; }
inline Rgba clearColour() { return {0, 0, 0, 0}; }
inline Rgba tint(bool dark, double opacity = 1) { return dark ? white(opacity) : black(opacity); }
inline Rgba withOpacity(Rgba colour, double opacity) { return {colour.red, colour.green, colour.blue, opacity}; }

inline Rgba primaryInk(bool dark) { return grey(dark ? 246 : 30); }
inline Rgba secondaryInk(bool dark) { return grey(dark ? 203 : 53); }
inline Rgba captionInk(bool dark) { return grey(dark ? 178 : 106); }

} // namespace vorn
