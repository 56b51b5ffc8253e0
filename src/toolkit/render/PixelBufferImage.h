#pragma once
// Between Qt images and the layer tree's pixel buffers (RGBA8, premultiplied).

#include "toolkit/layer/PixelBuffer.h"

#include <QImage>

#include <memory>

namespace vorn {

// Pixels larger than this on a side are refused: images come from files and icon themes.
inline constexpr int kLargestPixelSide = 8192;

// The image's pixels; null for a null image or one larger than kLargestPixelSide on a side.
std::shared_ptr<const PixelBuffer> toPixelBuffer(const QImage& image);
// A copy of the pixels as a QImage (premultiplied RGBA8); null for an invalid buffer.
QImage toQImage(const PixelBuffer& pixels);

} // namespace vorn
