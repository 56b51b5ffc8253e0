#include "duzi/designs/qt/DuziBackdropPreparation.h"

#include "toolkit/render/GaussianBlur.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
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

// A pixel's four 8-bit components spread into 16-bit lanes, so four pixels add up in one sum.
inline std::uint64_t spread(std::uint32_t p)
{
    const std::uint64_t v = p;
    return (v & 0xff) | ((v & 0xff00) << 8) | ((v & 0xff0000) << 16) | ((v & 0xff000000) << 24);
}

// The rounded mean of four spread pixels, packed again.
inline std::uint32_t meanOfFour(std::uint64_t sum)
{
    sum = ((sum + 0x0002'0002'0002'0002ull) >> 2) & 0x00ff'00ff'00ff'00ffull;
    return static_cast<std::uint32_t>((sum & 0xff) | ((sum >> 8) & 0xff00) | ((sum >> 16) & 0xff0000) | ((sum >> 24) & 0xff000000));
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

// Moves each colour away from its luminance by `amount`, in fixed point (16 fraction bits).
void saturate(QImage& image, double amount)
{
    if (amount == 1) return;
    const int k = static_cast<int>(std::lround(amount * 65536));
    constexpr int kRed = 13933, kGreen = 46871, kBlue = 4732; // 0.2126, 0.7152, 0.0722 of 65536
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = row[x];
            const int r = qRed(p), g = qGreen(p), b = qBlue(p), a = qAlpha(p);
            const int luma = kRed * r + kGreen * g + kBlue * b; // × 65536
            const auto channel = [&](int c) {
                const std::int64_t v = luma + (std::int64_t(c) * 65536 - luma) * k / 65536;
                return static_cast<int>(std::clamp<std::int64_t>((v + 32768) >> 16, 0, a));
            };
            row[x] = qRgba(channel(r), channel(g), channel(b), a);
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

QImage duziHalvedPicture(const QImage& image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = source.width(), h = source.height();
    if (w <= 0 || h <= 0) return {};
    QImage half((w + 1) / 2, (h + 1) / 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < half.height(); ++y) {
        const auto* row0 = reinterpret_cast<const std::uint32_t*>(source.constScanLine(2 * y));
        const auto* row1 = reinterpret_cast<const std::uint32_t*>(source.constScanLine(std::min(2 * y + 1, h - 1)));
        auto* out = reinterpret_cast<std::uint32_t*>(half.scanLine(y));
        for (int x = 0; x < half.width(); ++x) {
            const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
            out[x] = meanOfFour(spread(row0[x0]) + spread(row0[x1]) + spread(row1[x0]) + spread(row1[x1]));
        }
    }
    return half;
}

std::shared_ptr<const DuziMaterialBackdrop> duziPrepareBackdrop(const QImage& capture, Vec2 size, const DuziBackdropBlur& blur)
{
    if (capture.isNull() || capture.width() > kLargestSide || capture.height() > kLargestSide) return nullptr;
    return duziPrepareHalfBackdrop(duziHalvedPicture(capture), size, blur);
}

std::shared_ptr<const DuziMaterialBackdrop> duziPrepareHalfBackdrop(const QImage& picture, Vec2 size, const DuziBackdropBlur& blur)
{
    if (picture.isNull() || picture.width() > kLargestSide || picture.height() > kLargestSide) return nullptr;
    if (!(size.x > 0) || !(size.y > 0) || !std::isfinite(size.x) || !std::isfinite(size.y)) return nullptr;
    const QImage half = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Every image is blurred after the reduction: the quarter holds a sixteenth of the pixels to blur.
    const double halfScale = half.width() / size.x;
    const QImage quarter = duziHalvedPicture(half);
    const double quarterScale = quarter.width() / size.x;
    QImage soft = blurred(quarter, blur.softSigma * quarterScale);
    saturate(soft, blur.softSaturation);
    QImage heavy = blurred(quarter, blur.heavySigma * quarterScale);
    saturate(heavy, blur.heavySaturation);

    auto backdrop = std::make_shared<DuziMaterialBackdrop>();
    backdrop->soft = toBuffer(soft);
    backdrop->heavy = toBuffer(heavy);
    if (blur.clear) backdrop->clear = toBuffer(blurred(half, blur.clearSigma * halfScale));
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
