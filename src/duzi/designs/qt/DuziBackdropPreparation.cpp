#include "duzi/designs/qt/DuziBackdropPreparation.h"

#include "duzi/designs/qt/DuziNarrowBlur.h"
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

// The picture with its edges extended by `pad` pixels on every side.
QImage padded(const QImage& source, int pad)
{
    const int w = source.width(), h = source.height();
    QImage out(w + 2 * pad, h + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(std::clamp(y - pad, 0, h - 1)));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::fill_n(to, pad, from[0]);
        std::memcpy(to + pad, from, static_cast<std::size_t>(w) * 4);
        std::fill_n(to + pad + w, pad, from[w - 1]);
    }
    return out;
}

// Blurs with the picture's edges extended by 3σ, so nothing dark seeps in from outside the frame, and
// hands back the middle as an RGBA buffer with each colour moved away from its luminance by
// `saturation`: one pass from the blurred pixels to the kept ones.
std::shared_ptr<const PixelBuffer> blurred(const QImage& source, double sigma, double saturation = 1)
{
    const int w = source.width(), h = source.height();
    // A narrow blur extends the edges itself and needs no padded copy; without a change of saturation
    // it writes the kept buffer directly.
    const bool narrow = sigma > 0 && sigma <= kNarrowBlurLargestSigma;
    if (narrow && std::lround(std::clamp(saturation, 0.0, 8.0) * 256) == 256) {
        auto direct = std::make_shared<PixelBuffer>();
        direct->width = w;
        direct->height = h;
        direct->bytes.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        if (duziNarrowBlurIntoRgba(source, sigma, direct->bytes.data())) return direct;
    }
    const int pad = sigma > 0 && !narrow ? std::clamp(static_cast<int>(std::ceil(3 * sigma)), 1, 512) : 0;
    QImage image = narrow  ? duziNarrowBlurred(source, sigma)
                   : pad > 0 ? padded(source, pad)
                             : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (pad > 0) gaussianBlur(image, sigma);

    auto buffer = std::make_shared<PixelBuffer>();
    buffer->width = w;
    buffer->height = h;
    buffer->bytes.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Saturation in 8 fraction bits and luminance in 8 more: every product stays within 32 bits.
    const int k = static_cast<int>(std::lround(std::clamp(saturation, 0.0, 8.0) * 256));
    constexpr int kRed = 13933, kGreen = 46871, kBlue = 4732; // 0.2126, 0.7152, 0.0722 of 65536
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y + pad)) + pad;
        std::uint8_t* out = buffer->bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
        if (k == 256) {
            // Only the channels move (0xAARRGGBB to R, G, B, A in memory): a loop the compiler vectorises.
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = row[x];
                const std::uint32_t rgba = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
                std::memcpy(out + 4 * static_cast<std::size_t>(x), &rgba, 4);
            }
            continue;
        }
        for (int x = 0; x < w; ++x, out += 4) {
            const QRgb p = row[x];
            const int r = qRed(p), g = qGreen(p), b = qBlue(p), a = qAlpha(p);
            const int luma = (kRed * r + kGreen * g + kBlue * b) >> 8; // × 256
            const auto channel = [&](int c) {
                const int v = luma * 256 + ((c << 8) - luma) * k; // × 65536
                return static_cast<std::uint8_t>(std::clamp((v + 32768) >> 16, 0, a));
            };
            out[0] = channel(r), out[1] = channel(g), out[2] = channel(b);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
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

namespace {

bool preparable(const QImage& picture, Vec2 size)
{
    if (picture.isNull() || picture.width() > kLargestSide || picture.height() > kLargestSide) return false;
    return size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y);
}

// The soft and heavy images from the quarter-size picture; the clear one from the half-size picture
// when there is one (and it is asked for).
std::shared_ptr<const DuziMaterialBackdrop> prepare(const QImage& quarter, const QImage* half, Vec2 size, const DuziBackdropBlur& blur)
{
    // Every image is blurred after the reduction: the quarter holds a sixteenth of the pixels to blur.
    const double quarterScale = quarter.width() / size.x;
    auto backdrop = std::make_shared<DuziMaterialBackdrop>();
    backdrop->soft = blurred(quarter, blur.softSigma * quarterScale, blur.softSaturation);
    // A blur this wide leaves no detail an eighth of the pixels per axis could not hold: the heavy image
    // is made and kept at that size, and drawn scaled up smoothly like the others.
    const QImage eighth = duziHalvedPicture(quarter);
    backdrop->heavy = blurred(eighth, blur.heavySigma * eighth.width() / size.x, blur.heavySaturation);
    if (blur.clear && half) backdrop->clear = blurred(*half, blur.clearSigma * half->width() / size.x);
    backdrop->contentId = nextContentId();
    backdrop->size = size;
    return backdrop;
}

} // namespace

std::shared_ptr<const DuziMaterialBackdrop> duziPrepareHalfBackdrop(const QImage& picture, Vec2 size, const DuziBackdropBlur& blur)
{
    if (!preparable(picture, size)) return nullptr;
    const QImage half = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return prepare(duziHalvedPicture(half), &half, size, blur);
}

std::shared_ptr<const DuziMaterialBackdrop> duziPrepareQuarterBackdrop(const QImage& picture, Vec2 size, const DuziBackdropBlur& blur)
{
    if (!preparable(picture, size)) return nullptr;
    return prepare(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), nullptr, size, blur);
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
