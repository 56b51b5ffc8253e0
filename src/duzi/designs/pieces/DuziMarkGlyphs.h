#pragma once
// The two slot glyphs that are pictures: the product's own mark and another maker's mark. Both are
// template images drawn in the foreground colour and fitted into the offered space with their aspect
// kept. The product mark without its image falls back to nine dots drawn here; the other maker's mark
// ships no image, so it draws nothing.

#include "toolkit/layer/Layer.h"
#include "toolkit/layer/PixelBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vorn {

// The product mark's image as an alpha mask: loaded once per process by the loader handed over here
// (the application's resources), or none when there is no loader or loading failed. Not retried.
using DuziMarkImageLoader = std::function<std::shared_ptr<const PixelBuffer>()>;
void setVornMarkImageLoader(DuziMarkImageLoader loader);
std::shared_ptr<const PixelBuffer> vornMarkImage();
inline constexpr std::uint64_t kVornMarkImageContentId = 0x56'4F52'4E4D'4B00ull;

// The mark in `size`: the image when there is one, else a centre dot and eight around it.
Layer duziVornMarkLayer(Vec2 size, Rgba colour, const std::shared_ptr<const PixelBuffer>& image);
// The nine dots alone (a square of the smaller side, centred).
Layer duziVornMarkDots(Vec2 size, Rgba colour);

} // namespace vorn
