#pragma once
// An image drawn into `frame`. Layers compare by `contentId`, which names the pixels: two buffers
// with the same id must hold the same pixels (comparing megabytes per frame would defeat caching).

#include "toolkit/layer/PixelBuffer.h"
#include "toolkit/layer/Box.h"
#include "toolkit/layer/Vec2.h"

#include <cstdint>
#include <memory>

namespace vorn {

struct ImageLayer {
    std::shared_ptr<const PixelBuffer> pixels{};
    std::uint64_t contentId = 0;
    Box frame{};
    bool smooth = true; // interpolate when scaled

    friend bool operator==(const ImageLayer& l, const ImageLayer& r)
    {
        return l.contentId == r.contentId && l.frame == r.frame && l.smooth == r.smooth &&
               (l.pixels == nullptr) == (r.pixels == nullptr);
    }
};

} // namespace vorn
