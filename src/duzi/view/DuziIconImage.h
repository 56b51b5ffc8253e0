#pragma once
// An image a glyph draws: its pixels, an identity for the layer tree (two images with one identity hold
// the same pixels) and its size in points (a 128-pixel app icon is shown at 64 points).

#include "toolkit/layer/ImageLayer.h"
#include "toolkit/layer/PixelBuffer.h"
#include "toolkit/layer/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vorn {

struct DuziIconImage {
    std::shared_ptr<const PixelBuffer> pixels;
    std::uint64_t id = 0;
    Vec2 pointSize{};

    // An image of these pixels with a fresh identity, shown at `pointSize` (its pixel size when zero).
    static DuziIconImage make(PixelBuffer pixels, Vec2 pointSize = {});

    ImageLayer layer(Box frame) const { return ImageLayer{pixels, id, frame, true}; }
    // What its pixels hold in memory (shared with any layer that draws them).
    std::size_t bytes() const { return sizeof(DuziIconImage) + (pixels ? pixels->bytes.size() : 0); }
};

} // namespace vorn
