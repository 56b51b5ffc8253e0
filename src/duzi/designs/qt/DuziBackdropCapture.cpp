#include "duzi/designs/qt/DuziBackdropCapture.h"

#include "duzi/designs/qt/DuziBackdropPreparation.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorn {

QImage duziCaptureImage(const ScreenCapture& capture, const ScreenArea& asked)
{
    const DesktopPictureImage& source = capture.image;
    if (asked.width <= 0 || asked.height <= 0 || source.width <= 0 || source.height <= 0 ||
        source.rgba.size() != static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 4)
        return {};
    QImage image(asked.width, asked.height, QImage::Format_ARGB32_Premultiplied);
    const int dx = capture.area.x - asked.x, dy = capture.area.y - asked.y;
    for (int y = 0; y < asked.height; ++y) {
        const int sy = std::clamp(y - dy, 0, source.height - 1);
        const std::uint8_t* row = &source.rgba[static_cast<std::size_t>(sy) * static_cast<std::size_t>(source.width) * 4];
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < asked.width; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(std::clamp(x - dx, 0, source.width - 1)) * 4;
            to[x] = qRgb(p[0], p[1], p[2]);
        }
    }
    return image;
}

QImage duziCaptureHalfImage(const ScreenCapture& capture, const ScreenArea& asked)
{
    const DesktopPictureImage& source = capture.image;
    if (asked.width <= 0 || asked.height <= 0 || source.width <= 0 || source.height <= 0 ||
        source.rgba.size() != static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 4)
        return {};
    const int dx = capture.area.x - asked.x, dy = capture.area.y - asked.y;
    QImage half((asked.width + 1) / 2, (asked.height + 1) / 2, QImage::Format_ARGB32_Premultiplied);
    // The captured pixel each asked column reads: off the captured part, the nearest edge's.
    const auto sourceColumn = [&](int x) { return std::clamp(std::min(x, asked.width - 1) - dx, 0, source.width - 1); };
    const auto sourceRow = [&](int y) { return std::clamp(std::min(y, asked.height - 1) - dy, 0, source.height - 1); };
    std::vector<int> columns(static_cast<std::size_t>(half.width()) * 2);
    for (int x = 0; x < half.width(); ++x) {
        columns[2 * static_cast<std::size_t>(x)] = sourceColumn(2 * x);
        columns[2 * static_cast<std::size_t>(x) + 1] = sourceColumn(2 * x + 1);
    }
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(source.rgba.data()); // R, G, B, A in memory order
    for (int y = 0; y < half.height(); ++y) {
        const std::uint32_t* row0 = pixels + static_cast<std::size_t>(sourceRow(2 * y)) * static_cast<std::size_t>(source.width);
        const std::uint32_t* row1 = pixels + static_cast<std::size_t>(sourceRow(2 * y + 1)) * static_cast<std::size_t>(source.width);
        auto* out = reinterpret_cast<QRgb*>(half.scanLine(y));
        for (int x = 0; x < half.width(); ++x) {
            const int c0 = columns[2 * static_cast<std::size_t>(x)], c1 = columns[2 * static_cast<std::size_t>(x) + 1];
            std::uint32_t r = 0, g = 0, b = 0;
            for (const std::uint32_t p : {row0[c0], row0[c1], row1[c0], row1[c1]}) {
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(&p);
                r += bytes[0], g += bytes[1], b += bytes[2];
            }
            out[x] = qRgb(static_cast<int>((r + 2) / 4), static_cast<int>((g + 2) / 4), static_cast<int>((b + 2) / 4));
        }
    }
    return half;
}

std::shared_ptr<const DuziMaterialBackdrop> duziCaptureBackdrop(ScreenBackdrop& screen, const ScreenArea& area, Vec2 points,
                                                                const std::vector<std::uint64_t>& ownWindows, DuziGlassKind glass)
{
    if (area.width <= 0 || area.height <= 0 || area.width > kLargestCaptureSide || area.height > kLargestCaptureSide)
        return nullptr;
    const std::optional<ScreenCapture> capture = screen.capture(area, ownWindows);
    if (!capture) return nullptr;
    const QImage half = duziCaptureHalfImage(*capture, area);
    if (half.isNull()) return nullptr;
    DuziBackdropBlur blur;
    blur.clear = glass == DuziGlassKind::liquid;
    return duziPrepareHalfBackdrop(half, points, blur);
}

} // namespace vorn
