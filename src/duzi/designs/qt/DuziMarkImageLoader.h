#pragma once
// The product mark's artwork ships as an SVG resource; this renders it once into an alpha mask for the
// mark glyph (a template image: its opacity shapes a fill of the foreground colour).

#include "toolkit/layer/PixelBuffer.h"

#include <memory>

namespace vorn {

// The mark rendered into a square of `side` pixels; none when the resource is missing or unreadable
// or the side is outside 1 … 2048.
std::shared_ptr<const PixelBuffer> renderVornMarkMask(int side);

// Hands the renderer to the mark glyph, which calls it once on first use (at 256 pixels).
void installVornMarkImage();

} // namespace vorn
