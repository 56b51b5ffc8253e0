#pragma once
// The backdrop of the whole settings window, back to front. Plain: a radial glow of grey 33 at the top
// centre into black (dark) or flat grey 245 (light). Frost and liquid: the window glass, a tint whose
// opacity follows the transparency in the dark scheme, and a sheen. It never takes a click.

#include "kit/KitPaint.h"
#include "kit/VornMaterial.h"

#include <vector>

namespace vorn {

std::vector<KitLayer> windowBackgroundPaint(VornMaterial material, double transparency, bool dark);

// The tint's opacity of the frost and liquid backgrounds, before drawing (it may exceed 1; a
// painter draws anything above 1 as opaque).
double windowBackgroundTintOpacity(VornMaterial material, double transparency, bool dark);

} // namespace vorn
