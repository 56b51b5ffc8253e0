#pragma once
// The chrome bezel's picture: grey-scale polished metal in the band between the outline and the
// opening, a crisp dark lip just inside the opening, clear inside it and a faint white halo outside.
// 920 texture units span the image; the outline's largest radius is 400 of them.

#include "toolkit/layer/PixelBuffer.h"

#include <cstdint>
#include <memory>

namespace vorn {

// Names the shared texture's pixels for layer comparison and caching: they never change.
inline constexpr std::uint64_t kChromeTextureContentId = 0xC4B0'4E00'0000'0640ull;
inline constexpr int kChromeTextureSide = 640;

// A texture of side × side pixels (premultiplied RGBA); none for a side outside 1 … 4096.
std::shared_ptr<const PixelBuffer> chromeBandTexture(int side);

// The one texture of the process (640 pixels, 1.6 MB), made on first use by whichever thread asks first;
// every caller, on any thread, gets the same buffer. The program warms it on a background thread at
// start, and keeps it.
std::shared_ptr<const PixelBuffer> sharedChromeTexture();

} // namespace vorn
