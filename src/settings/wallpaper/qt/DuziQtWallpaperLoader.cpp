#include "settings/wallpaper/qt/DuziQtWallpaperLoader.h"

#include "settings/wallpaper/DuziWallpaperPicture.h"
#include "settings/wallpaper/qt/HeifLibrary.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cctype>

namespace vorn {

namespace {

bool isHeif(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".heic" || extension == ".heif";
}

// The file's primary picture, turned as the file says; none past the pixel limit or on any error.
std::optional<DesktopPictureImage> decodeHeif(const std::filesystem::path& path, long long maxPixels, const std::string& library)
{
    const HeifCalls* heif = heifCalls(library);
    if (!heif) return std::nullopt;
    heif_context* context = heif->contextAlloc();
    if (!context) return std::nullopt;
    std::optional<DesktopPictureImage> out;
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    if (heif->readFromFile(context, path.c_str(), nullptr).code == heif_error_Ok &&
        heif->primaryHandle(context, &handle).code == heif_error_Ok) {
        const int width = heif->handleWidth(handle), height = heif->handleHeight(handle);
        if (width > 0 && height > 0 && static_cast<long long>(width) * height <= maxPixels &&
            heif->decodeImage(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr).code ==
                heif_error_Ok) {
            int stride = 0;
            const std::uint8_t* pixels = heif->planeReadonly(image, heif_channel_interleaved, &stride);
            const int decodedWidth = heif->imageWidth(image, heif_channel_interleaved);
            const int decodedHeight = heif->imageHeight(image, heif_channel_interleaved);
            if (pixels && decodedWidth > 0 && decodedHeight > 0 && stride >= decodedWidth * 4 &&
                static_cast<long long>(decodedWidth) * decodedHeight <= maxPixels) {
                out = DesktopPictureImage{decodedWidth, decodedHeight, {}};
                const std::size_t rowBytes = static_cast<std::size_t>(decodedWidth) * 4;
                out->rgba.resize(rowBytes * static_cast<std::size_t>(decodedHeight));
                for (int row = 0; row < decodedHeight; ++row)
                    std::copy_n(pixels + static_cast<std::ptrdiff_t>(row) * stride, rowBytes,
                                &out->rgba[static_cast<std::size_t>(row) * rowBytes]);
            }
        }
    }
    if (image) heif->imageRelease(image);
    if (handle) heif->handleRelease(handle);
    heif->contextFree(context);
    return out;
}

} // namespace

DuziQtWallpaperLoader::DuziQtWallpaperLoader(Scheduler& main) : main_(main) {}

DuziQtWallpaperLoader::~DuziQtWallpaperLoader()
{
    alive_.reset();
}

std::optional<DesktopPictureImage> DuziQtWallpaperLoader::decodeWhole(const std::filesystem::path& path, long long maxPixels,
                                                                    const std::string& heifLibrary)
{
    if (isHeif(path))
        if (auto picture = decodeHeif(path, maxPixels, heifLibrary)) return picture;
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
