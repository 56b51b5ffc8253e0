#include "toolkit/render/CoverageMask.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

void keepWhereCovered(QImage& image, const QImage& coverage)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied || coverage.depth() != 32)
        return;
    const int width = std::min(image.width(), coverage.width());
    const int height = std::min(image.height(), coverage.height());
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const auto* cover = reinterpret_cast<const std::uint32_t*>(coverage.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::uint32_t a = cover[x] >> 24;
            if (a == 255)
                continue;
            // Each of the four components times a / 255, two at a time in 16-bit lanes.
            std::uint64_t t = ((std::uint64_t(row[x]) | (std::uint64_t(row[x]) << 24)) & 0x00ff00ff00ff00ffull) * a;
            t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
            t &= 0x00ff00ff00ff00ffull;
            row[x] = static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
        }
    }
}

} // namespace vorn
