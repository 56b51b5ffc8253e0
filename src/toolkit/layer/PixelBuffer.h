#pragma once
// Pixels of an image: RGBA, 8 bits a channel, premultiplied by alpha, rows top to bottom without
// padding. Shared between layers and frames without copying.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes; // width × height × 4

    bool isValid() const
    {
        return width > 0 && height > 0 &&
               bytes.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

} // namespace vorn
