#include "platform/ScreenBackdrop.h"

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

// A pixel's four 8-bit components spread into 16-bit lanes, so four pixels add up in one sum.
inline std::uint64_t spread(const std::uint8_t* p)
{
    return std::uint64_t(p[0]) | (std::uint64_t(p[1]) << 16) | (std::uint64_t(p[2]) << 32) | (std::uint64_t(p[3]) << 48);
}

DesktopPictureImage halved(const DesktopPictureImage& image)
{
    DesktopPictureImage half;
    half.width = (image.width + 1) / 2;
    half.height = (image.height + 1) / 2;
    half.rgba.resize(static_cast<std::size_t>(half.width) * static_cast<std::size_t>(half.height) * 4);
    const auto at = [&](int x, int y) {
        return &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4];
    };
    for (int y = 0; y < half.height; ++y) {
        const int y0 = 2 * y, y1 = std::min(2 * y + 1, image.height - 1);
        std::uint8_t* out = &half.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(half.width) * 4];
        for (int x = 0; x < half.width; ++x, out += 4) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, image.width - 1);
            const std::uint64_t sum = spread(at(x0, y0)) + spread(at(x1, y0)) + spread(at(x0, y1)) + spread(at(x1, y1)) +
                                      0x0002'0002'0002'0002ull;
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum >> (16 * c + 2)) & 0xff);
        }
    }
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
