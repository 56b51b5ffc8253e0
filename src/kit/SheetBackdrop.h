#pragma once
// The backdrop of sheets and popovers that float over the settings window, so they look like the
// window: the window glass at the look's strength, the window colour over it, and the material's
// finish (a faint sheen that tells frost from liquid).

#include "kit/KitPaint.h"
#include "kit/VornLook.h"

#include <vector>

namespace vorn {

// How strongly the glass shows: plain 0, frost its transparency, liquid transparency × 0.5 + 0.1.
double sheetBackdropStrength(const VornLook& look);

// The alpha of the window glass layer: the strength for frost, strength × 0.35 for liquid, none for plain.
double sheetGlassAlpha(const VornLook& look);

// The desktop's window background colour under a sheet: the standard window greys of each scheme.
Rgba sheetWindowColour(bool dark);

// Layers back to front; `windowColour` is the desktop's window background colour.
std::vector<KitLayer> sheetBackdropPaint(const VornLook& look, bool dark, Rgba windowColour);

// The finish over a sheet: nothing for plain, a faint vertical sheen for frost, a plus-lighter
// diagonal sheen and a top hairline (materialFinishHairline) for liquid.
std::vector<KitLayer> materialFinishPaint(VornMaterial material, bool dark);
Rgba materialFinishHairline(bool dark);

} // namespace vorn
