#include "duzi/view/qt/DuziQtIconSource.h"

#include "platform/DesktopEntry.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QSvgRenderer>

#include <filesystem>

namespace vorn {

namespace {

std::optional<PixelBuffer> toPixels(QImage image)
{
    if (image.isNull()) return std::nullopt;
    image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    PixelBuffer pixels{image.width(), image.height(), {}};
    pixels.bytes.resize(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels.bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width()) * 4,
                    image.constScanLine(y), static_cast<std::size_t>(image.width()) * 4);
    return pixels;
}

// `image` centred in a transparent square of `side`, fitted to it.
QImage squared(const QImage& image, int side)
{
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (image.isNull()) return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fitted = image.size().scaled(side, side, Qt::KeepAspectRatio);
    painter.drawImage(QRect((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted.width(), fitted.height()), image);
    return out;
}

std::optional<PixelBuffer> themeIcon(const QIcon& icon, int side)
{
    if (icon.isNull()) return std::nullopt;
    const QPixmap pixmap = icon.pixmap(QSize(side, side));
    if (pixmap.isNull()) return std::nullopt;
    return toPixels(squared(pixmap.toImage(), side));
}

} // namespace

DuziQtIconSource::DuziQtIconSource()
{
    QImageReader::setAllocationLimit(allocationLimitMiB);
    if (QIcon::fallbackThemeName().isEmpty()) QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
}

std::optional<PixelBuffer> DuziQtIconSource::iconFile(const std::string& path, int side)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > largestIconFile) return std::nullopt;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.read(static_cast<qint64>(largestIconFile) + 1);
    if (bytes.size() > static_cast<qsizetype>(largestIconFile)) return std::nullopt;
    if (path.size() > 4 && (path.ends_with(".svg") || path.ends_with(".svgz"))) {
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid()) return std::nullopt;
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const QSizeF natural = renderer.defaultSize().isEmpty() ? QSizeF(side, side) : QSizeF(renderer.defaultSize());
        const QSizeF fitted = natural.scaled(side, side, Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF((side - fitted.width()) / 2, (side - fitted.height()) / 2, fitted.width(), fitted.height()));
        painter.end();
        return toPixels(image);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize stated = reader.size();
    if (!stated.isValid() || stated.width() > largestImageSide || stated.height() > largestImageSide) return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return toPixels(squared(image, side));
}

std::optional<PixelBuffer> DuziQtIconSource::fileIcon(const std::string& given, int side) const
{
    if (side < 1 || side > 1024) return std::nullopt;
    std::error_code error;
    std::string path = given;
    const auto resolved = std::filesystem::canonical(given, error);
    if (!error) path = resolved.string();

    if (path.ends_with(".desktop")) {
        if (const auto entry = DesktopEntry::read(path); entry && !entry->icon.empty()) {
            if (entry->icon.front() == '/') {
                if (auto pixels = iconFile(entry->icon, side)) return pixels;
            } else if (entry->icon.size() <= 255 && entry->icon.find('/') == std::string::npos) {
                if (auto pixels = themeIcon(QIcon::fromTheme(QString::fromStdString(entry->icon)), side)) return pixels;
            }
        }
        return themeIcon(QIcon::fromTheme(QStringLiteral("application-x-executable")), side);
    }
    const QFileInfo info(QString::fromStdString(path));
    if (info.isDir()) {
        if (auto pixels = themeIcon(QIcon::fromTheme(QStringLiteral("folder")), side)) return pixels;
        return std::nullopt;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    if (auto pixels = themeIcon(QIcon::fromTheme(type.iconName()), side)) return pixels;
    if (auto pixels = themeIcon(QIcon::fromTheme(type.genericIconName()), side)) return pixels;
    return themeIcon(QIcon::fromTheme(QStringLiteral("text-x-generic")), side);
}

std::optional<PixelBuffer> DuziQtIconSource::pictureThumbnail(const std::vector<std::uint8_t>& data, int maxPixels) const
{
    if (data.empty() || data.size() > 16 * 1024 * 1024 || maxPixels < 1) return std::nullopt;
    QByteArray bytes(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize stated = reader.size();
    if (!stated.isValid() || stated.width() > largestImageSide || stated.height() > largestImageSide) return std::nullopt;
    if (stated.width() > maxPixels || stated.height() > maxPixels)
        reader.setScaledSize(stated.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    if (image.width() > maxPixels || image.height() > maxPixels)
        image = image.scaled(maxPixels, maxPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return toPixels(image);
}

} // namespace vorn
