#pragma once
// Folds a stack of layers over an opaque first layer into one opaque fill, when that is exact: solid
// layers composite into one colour, and a linear gradient whose stops share one colour (only their
// opacities differ) composites stop by stop, because laying a colour over a line of colours is
// itself linear. The window background is such a stack; filled as one opaque layer it costs one pass
// over its pixels instead of three blended ones. Anything else (a translucent base, plus-lighter,
// two gradients, a radial gradient over a colour) is left alone.

#include "kit/KitPaint.h"

#include <optional>
#include <vector>

namespace vorn {

// `over` laid on `under` (source-over); `under` opaque gives an opaque colour.
Rgba compositeOver(const Rgba& over, const Rgba& under);

std::optional<KitFill> flattenOpaque(const std::vector<KitLayer>& layers, bool dark);

} // namespace vorn
