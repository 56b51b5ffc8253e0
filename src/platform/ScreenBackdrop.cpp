#include "platform/ScreenBackdrop.h"

#include <algorithm>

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

} // namespace vorn
