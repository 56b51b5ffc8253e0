#include "duzi/designs/qt/DuziBackdropPreparation.h"

#include "toolkit/render/GaussianBlur.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace vorn {

namespace {

constexpr int kLargestSide = 4096;

std::uint64_t nextContentId()
{
    // Three images per capture: soft, heavy (+1) and clear (+2).
    static std::atomic<std::uint64_t> next{0xBAC4'D400'0000'0000ull};
    return next.fetch_add(4);
}

QImage scaled(const QImage& image, int width, int height)
{
    return image.scaled(std::max(width, 1), std::max(height, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Blurs with the picture's edges extended by 3σ, so nothing dark seeps in from outside the frame.
QImage blurred(const QImage& source, double sigma)
{
    if (!(sigma > 0)) return source;
    const int pad = std::clamp(static_cast<int>(std::ceil(3 * sigma)), 1, 512);
    const int w = source.width(), h = source.height();
    QImage padded(w + 2 * pad, h + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < padded.height(); ++y) {
        const int sy = std::clamp(y - pad, 0, h - 1);
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        auto* to = reinterpret_cast<QRgb*>(padded.scanLine(y));
        for (int x = 0; x < padded.width(); ++x) to[x] = from[std::clamp(x - pad, 0, w - 1)];
    }
    gaussianBlur(padded, sigma);
    return padded.copy(pad, pad, w, h);
}

void saturate(QImage& image, double amount)
{
    if (amount == 1) return;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            const double r = qRed(p), g = qGreen(p), b = qBlue(p), a = qAlpha(p);
            const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            const auto channel = [&](double c) { return static_cast<int>(std::lround(std::clamp(luma + (c - luma) * amount, 0.0, a))); };
            row[x] = qRgba(channel(r), channel(g), channel(b), static_cast<int>(a));
        }
    }
}

std::shared_ptr<const PixelBuffer> toBuffer(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    auto buffer = std::make_shared<PixelBuffer>();
    buffer->width = rgba.width();
    buffer->height = rgba.height();
    buffer->bytes.resize(static_cast<std::size_t>(rgba.width()) * static_cast<std::size_t>(rgba.height()) * 4);
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(buffer->bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba.width()) * 4,
                    rgba.constScanLine(y), static_cast<std::size_t>(rgba.width()) * 4);
    return buffer;
}

} // namespace

std::shared_ptr<const DuziMaterialBackdrop> duziPrepareBackdrop(const QImage& capture, Vec2 size, const DuziBackdropBlur& blur)
{
    if (capture.isNull() || capture.width() > kLargestSide || capture.height() > kLargestSide) return nullptr;
    if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) return nullptr;
    const QImage source = capture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double pixelsPerPoint = source.width() / size.x;

    // Half size first, the quarter from it: each halving reads each pixel once.
    QImage half = scaled(source, (source.width() + 1) / 2, (source.height() + 1) / 2);
    const double halfScale = pixelsPerPoint * half.width() / source.width();
    QImage quarter = scaled(half, (half.width() + 1) / 2, (half.height() + 1) / 2);
    const double quarterScale = pixelsPerPoint * quarter.width() / source.width();
    QImage soft = blurred(quarter, blur.softSigma * quarterScale);
    saturate(soft, blur.softSaturation);
    QImage heavy = blurred(quarter, blur.heavySigma * quarterScale);
    saturate(heavy, blur.heavySaturation);
    QImage clear = blurred(half, blur.clearSigma * halfScale);

    auto backdrop = std::make_shared<DuziMaterialBackdrop>();
    backdrop->soft = toBuffer(soft);
    backdrop->heavy = toBuffer(heavy);
    backdrop->clear = toBuffer(clear);
    backdrop->contentId = nextContentId();
    backdrop->size = size;
    return backdrop;
}

std::shared_ptr<const DuziMaterialBackdrop> duziFlatBackdrop(Rgba colour, Vec2 size)
{
    if (!(size.x > 0) || !(size.y > 0)) return nullptr;
    auto backdrop = std::make_shared<DuziMaterialBackdrop>();
    backdrop->flat = Rgba{colour.red, colour.green, colour.blue, 1};
    backdrop->size = size;
    backdrop->contentId = nextContentId();
    return backdrop;
}

QImage duziBackdropQImage(const PixelBuffer& pixels)
{
    if (!pixels.isValid()) return {};
    QImage image(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4, QImage::Format_RGBA8888_Premultiplied);
    return image.copy();
}

} // namespace vorn
