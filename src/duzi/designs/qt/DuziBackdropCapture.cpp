#include "duzi/designs/qt/DuziBackdropCapture.h"

#include "duzi/designs/qt/DuziBackdropPreparation.h"

#include <algorithm>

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

std::shared_ptr<const DuziMaterialBackdrop> duziCaptureBackdrop(ScreenBackdrop& screen, const ScreenArea& area, Vec2 points,
                                                                const std::vector<std::uint64_t>& ownWindows)
{
    if (area.width <= 0 || area.height <= 0 || area.width > kLargestCaptureSide || area.height > kLargestCaptureSide)
        return nullptr;
    const std::optional<ScreenCapture> capture = screen.capture(area, ownWindows);
    if (!capture) return nullptr;
    const QImage image = duziCaptureImage(*capture, area);
    if (image.isNull()) return nullptr;
    return duziPrepareBackdrop(image, points);
}

} // namespace vorn
