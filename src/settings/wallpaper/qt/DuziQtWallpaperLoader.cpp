#include "settings/wallpaper/qt/DuziQtWallpaperLoader.h"

#include "settings/wallpaper/DuziWallpaperPicture.h"

#include <QImage>
#include <QImageReader>

namespace vorn {

DuziQtWallpaperLoader::DuziQtWallpaperLoader(Scheduler& main) : main_(main) {}

DuziQtWallpaperLoader::~DuziQtWallpaperLoader()
{
    alive_.reset();
}

std::optional<DesktopPictureImage> DuziQtWallpaperLoader::decodeWhole(const std::filesystem::path& path, long long maxPixels)
{
    QImageReader reader(QString::fromStdString(path.string()));
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // A size the header claims is checked before any pixel is decoded; without one, after.
    if (size.isValid() && static_cast<long long>(size.width()) * size.height() > maxPixels) return std::nullopt;
    QImage image = reader.read();
    if (image.isNull() || static_cast<long long>(image.width()) * image.height() > maxPixels) return std::nullopt;
    image = image.convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull()) return std::nullopt;
    DesktopPictureImage out{image.width(), image.height(), {}};
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    for (int row = 0; row < out.height; ++row)
        std::copy_n(image.constScanLine(row), rowBytes, &out.rgba[static_cast<std::size_t>(row) * rowBytes]);
    return out;
}

std::optional<DesktopPictureImage> DuziQtWallpaperLoader::decode(const DuziWallpaperPick& pick)
{
    const auto whole = decodeWhole(pick.url);
    if (!whole) return std::nullopt;
    auto canvas = DuziWallpaperPicture::canvas(*whole, pick.half);
    if (canvas.width <= 0) return std::nullopt;
    return canvas;
}

void DuziQtWallpaperLoader::load(const DuziWallpaperPick& pick, DuziWallpaperImageDone done)
{
    queue_.async([pick, done = std::move(done), &main = main_, alive = std::weak_ptr<bool>(alive_)]() mutable {
        if (alive.expired()) return;
        auto picture = decode(pick);
        main.post([done = std::move(done), picture = std::move(picture)]() mutable { done(std::move(picture)); });
    });
}

} // namespace vorn
