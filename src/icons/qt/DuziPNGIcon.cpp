#include "icons/qt/DuziPNGIcon.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QImageIOHandler>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <fstream>
#include <string_view>

namespace vorn {

namespace {

// Room for one 4096 × 4096 RGBA picture and its conversions, in the reader's megabytes.
constexpr int kAllocationLimitMB = 160;

QByteArray bytesOf(std::span<const std::uint8_t> data)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
}

// The pixel size from the header, refused above the largest side before any decoding.
std::optional<DuziPNGIconFailure> headerCheck(QImageReader& reader)
{
    const QSize size = reader.size();
    if (!size.isValid()) return DuziPNGIconFailure::notAPicture;
    if (size.width() > kPNGIconLargestSide || size.height() > kPNGIconLargestSide) return DuziPNGIconFailure::tooLarge;
    return std::nullopt;
}

std::uint32_t bigEndian32(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The orientation (1 … 8) an eXIf chunk before the image data gives, else 1. Qt's PNG reader does not
// read it, so the loader applies it itself; every offset is checked against the bytes at hand.
int pngOrientation(std::span<const std::uint8_t> png)
{
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin())) return 1;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = bigEndian32(&png[at]);
        if (length > png.size() - at - 12) return 1;
        const std::string_view type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        if (type == "IDAT" || type == "IEND") return 1;
        if (type == "eXIf") {
            const std::span<const std::uint8_t> tiff = png.subspan(at + 8, length);
            if (tiff.size() < 8) return 1;
            const bool little = tiff[0] == 'I' && tiff[1] == 'I';
            if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
            const auto u16 = [&](std::size_t i) { return little ? tiff[i] | tiff[i + 1] << 8 : tiff[i] << 8 | tiff[i + 1]; };
            const auto u32 = [&](std::size_t i) {
                return little ? std::uint32_t(tiff[i]) | tiff[i + 1] << 8 | tiff[i + 2] << 16 | std::uint32_t(tiff[i + 3]) << 24
                              : bigEndian32(&tiff[i]);
            };
            const std::uint32_t ifd = u32(4);
            if (ifd > tiff.size() - 2) return 1;
            const int entries = u16(ifd);
            for (int i = 0; i < entries; ++i) {
                const std::size_t entry = ifd + 2 + std::size_t(i) * 12;
                if (entry + 12 > tiff.size()) return 1;
                if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
                    const int value = u16(entry + 8);
                    return value >= 1 && value <= 8 ? value : 1;
                }
            }
            return 1;
        }
        at += 12 + length;
    }
    return 1;
}

QImage oriented(const QImage& image, int orientation)
{
    switch (orientation) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(true, true);
    case 4: return image.mirrored(false, true);
    case 5: return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

} // namespace

std::string_view message(DuziPNGIconFailure failure)
{
    switch (failure) {
    case DuziPNGIconFailure::tooLarge: return "That file is too large to use as an icon.";
    case DuziPNGIconFailure::notAPicture: return "That file is not a picture Vorn can read.";
    case DuziPNGIconFailure::empty: return "That picture has nothing in it.";
    case DuziPNGIconFailure::unreadable: return "That file could not be read.";
    case DuziPNGIconFailure::notPNG: return "Only PNG icons can be used. Choose a .png file.";
    case DuziPNGIconFailure::noTransparency:
        return "That PNG has no transparent background. Choose an icon with a transparent background.";
    }
    return "That file could not be read.";
}

bool hasTransparentPixel(const QImage& image)
{
    if (image.isNull() || !image.hasAlphaChannel()) return false;
    const int width = std::min(image.width(), kPNGIconStoredSide), height = std::min(image.height(), kPNGIconStoredSide);
    QImage test(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (test.isNull()) return false;
    test.fill(Qt::transparent);
    {
        QPainter painter(&test);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(0, 0, width, height), image);
    }
    for (int y = 0; y < height; ++y) {
        const uchar* row = test.constScanLine(y);
        for (int x = 0; x < width; ++x)
            if (row[4 * x + 3] < 250) return true;
    }
    return false;
}

std::optional<DuziPNGIconFailure> classifyPNGIcon(std::span<const std::uint8_t> data)
{
    QByteArray bytes = bytesOf(data);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMB);
    if (!reader.canRead()) return DuziPNGIconFailure::notAPicture;
    if (const auto refused = headerCheck(reader)) return refused;
    const QByteArray format = reader.format();
    QImage image;
    if (!reader.read(&image) || image.isNull()) return DuziPNGIconFailure::notAPicture;
    if (format != "png") return DuziPNGIconFailure::notPNG;
    if (image.width() < 1 || image.height() < 1) return DuziPNGIconFailure::empty;
    if (!hasTransparentPixel(image)) return DuziPNGIconFailure::noTransparency;
    return std::nullopt;
}

std::optional<DuziPNGData> pngData(const QImage& image)
{
    if (image.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return std::nullopt;
    return DuziPNGData(bytes.begin(), bytes.end());
}

std::variant<DuziPNGData, DuziPNGIconFailure> normalisedPNGIcon(std::span<const std::uint8_t> data)
{
    QByteArray bytes = bytesOf(data);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kAllocationLimitMB);
    reader.setAutoTransform(true); // the picture's own orientation is applied
    if (const auto refused = headerCheck(reader)) return *refused;
    const QSize size = reader.size();
    if (size.width() > kPNGIconStoredSide || size.height() > kPNGIconStoredSide)
        reader.setScaledSize(size.scaled(kPNGIconStoredSide, kPNGIconStoredSide, Qt::KeepAspectRatio).expandedTo({1, 1}));
    const bool qtOrients = reader.transformation() != QImageIOHandler::TransformationNone;
    QImage image;
    if (!reader.read(&image) || image.isNull()) return DuziPNGIconFailure::notAPicture;
    if (!qtOrients) image = oriented(image, pngOrientation(data));
    if (image.width() < 1 || image.height() < 1) return DuziPNGIconFailure::empty;
    auto png = pngData(image);
    if (!png) return DuziPNGIconFailure::unreadable;
    return std::move(*png);
}

std::variant<DuziPNGData, DuziPNGIconFailure> loadPNGIcon(const std::filesystem::path& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (error || !std::filesystem::is_regular_file(status)) return DuziPNGIconFailure::unreadable;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) return DuziPNGIconFailure::unreadable;
    if (size > kPNGIconFileBytes) return DuziPNGIconFailure::tooLarge;
    std::ifstream in(file, std::ios::binary);
    if (!in) return DuziPNGIconFailure::unreadable;
    DuziPNGData data(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size)))
        return DuziPNGIconFailure::unreadable;
    // The file may have grown since it was measured: what was read is all that counts.
    if (const auto refused = classifyPNGIcon(data)) return *refused;
    return normalisedPNGIcon(data);
}

} // namespace vorn
