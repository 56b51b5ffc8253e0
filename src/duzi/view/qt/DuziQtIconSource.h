#pragma once
// The desktop's icons and picture thumbnails through Qt: a desktop entry's Icon= looked up in the icon
// theme (with the hicolor fallback) or read from its absolute path, any other file by the icon of its
// MIME type, a folder by the theme's folder icon. Icon files and pictures come from outside, so each is
// bounded before decoding: icon files and pictures by size on disk or in memory, raster images by their
// stated dimensions (checked before any pixel is decoded) and by Qt's allocation limit.

#include "duzi/view/DuziIconSource.h"

namespace vorn {

class DuziQtIconSource final : public DuziIconSource {
public:
    static constexpr std::size_t largestIconFile = 4 * 1024 * 1024;
    static constexpr int largestImageSide = 8192;
    static constexpr int allocationLimitMiB = 128;

    DuziQtIconSource();

    std::optional<PixelBuffer> fileIcon(const std::string& path, int side) const override;
    std::optional<PixelBuffer> pictureThumbnail(const std::vector<std::uint8_t>& data, int maxPixels) const override;

    // An icon file drawn into side × side pixels (SVG or a raster format), after the checks above.
    static std::optional<PixelBuffer> iconFile(const std::string& path, int side);
};

} // namespace vorn
