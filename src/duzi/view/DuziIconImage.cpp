#include "duzi/view/DuziIconImage.h"

#include <atomic>

namespace vorn {

DuziIconImage DuziIconImage::make(PixelBuffer pixels, Vec2 pointSize)
{
    // Identities start high so they never meet the small ids other layers number their images with.
    static std::atomic<std::uint64_t> next{0x1c0000000000ull};
    DuziIconImage image;
    if (pointSize.x <= 0 || pointSize.y <= 0) pointSize = {double(pixels.width), double(pixels.height)};
    image.pointSize = pointSize;
    image.pixels = std::make_shared<const PixelBuffer>(std::move(pixels));
    image.id = ++next;
    return image;
}

} // namespace vorn
