/*
 * Builds the noise tile under a once-flag into a function-local static, so every call hands out
 * the same immutable buffer.
 */
#include "duzi/view/DuziGrainTexture.h"

#include <mutex>

namespace vorn {

std::shared_ptr<const PixelBuffer> duziGrainTexture()
{
    static std::once_flag once;
    static std::shared_ptr<const PixelBuffer> texture;
    std::call_once(once, [] {
        auto buffer = std::make_shared<PixelBuffer>();
        buffer->width = 64;
        buffer->height = 64;
        buffer->bytes.resize(64 * 64 * 4);
        std::uint32_t state = 0x9E3779B9u;
        for (std::size_t pixel = 0; pixel < 64 * 64; ++pixel) {
            state = state * 1664525u + 1013904223u; // the seed itself never becomes a pixel
            // The top byte is used because the low bits of a linear congruential sequence modulo
            // 2^32 repeat after short periods; here bit 0 merely alternates.
            const auto grey = static_cast<std::uint8_t>(state >> 24);
            buffer->bytes[pixel * 4 + 0] = grey;
            buffer->bytes[pixel * 4 + 1] = grey;
            buffer->bytes[pixel * 4 + 2] = grey;
            buffer->bytes[pixel * 4 + 3] = 255;
        }
        texture = std::move(buffer);
    });
    return texture;
}

} // namespace vorn
