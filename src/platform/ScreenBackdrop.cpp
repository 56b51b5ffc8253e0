#include "platform/ScreenBackdrop.h"

#include "base/PixelBlockMeans.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vorn {

std::optional<ScreenArea> clipScreenArea(const ScreenArea& area, int screenWidth, int screenHeight)
{
    if (area.width <= 0 || area.height <= 0 || area.width > kLargestCaptureSide || area.height > kLargestCaptureSide)
        return std::nullopt;
    if (screenWidth <= 0 || screenHeight <= 0) return std::nullopt;
    const long x0 = std::max<long>(area.x, 0), y0 = std::max<long>(area.y, 0);
    const long x1 = std::min<long>(static_cast<long>(area.x) + area.width, screenWidth);
    const long y1 = std::min<long>(static_cast<long>(area.y) + area.height, screenHeight);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return ScreenArea{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

namespace {

DesktopPictureImage halved(const DesktopPictureImage& image)
{
    DesktopPictureImage half;
    half.width = (image.width + 1) / 2;
    half.height = (image.height + 1) / 2;
    half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
    // The bytes are read and written as 32-bit pixels (the vectors' memory is aligned for them).
    const auto row = [&](int y) {
        return reinterpret_cast<const std::uint32_t*>(image.rgba.data()) + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    };
    auto* out = reinterpret_cast<std::uint32_t*>(half.rgba.data());
    for (int y = 0; y < half.height; ++y)
        halvePixelRows(row(2 * y), row(std::min(2 * y + 1, image.height - 1)), image.width,
                       out + static_cast<std::size_t>(y) * static_cast<std::size_t>(half.width), half.width);
    return half;
}

} // namespace

std::optional<ScreenCapture> reduceScreenCapture(ScreenCapture capture, int divisor)
{
    if (divisor != 1 && divisor != 2 && divisor != 4) return std::nullopt;
    const DesktopPictureImage& image = capture.image;
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return std::nullopt;
    while (capture.divisor < divisor) {
        DesktopPictureImage half = halved(capture.image);
        // The full-size copy goes now rather than lingering in freed memory.
        std::fill(capture.image.rgba.begin(), capture.image.rgba.end(), std::uint8_t(0));
        capture.image = std::move(half);
        capture.divisor *= 2;
    }
    return capture;
}

std::optional<ScreenCapture> ScreenBackdrop::captureReduced(const ScreenArea& area, const std::vector<std::uint64_t>& ownWindows,
                                                            int divisor)
{
    if (divisor != 1 && divisor != 2 && divisor != 4) return std::nullopt;
    auto whole = capture(area, ownWindows);
    if (!whole) return std::nullopt;
    return reduceScreenCapture(std::move(*whole), divisor);
}

} // namespace vorn
