#include "duzi/designs/qt/DuziBackdropPreparation.h"

#include "base/PixelBlockMeans.h"
#include "duzi/designs/qt/DuziNarrowBlur.h"
#include "toolkit/render/GaussianBlur.h"
#include "toolkit/render/ProcessorFeatures.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VORN_BACKDROP_AVX2 1
#endif

namespace vorn {

namespace {

constexpr int kLargestSide = 4096;

std::uint64_t nextContentId()
{
    // Three images per capture: soft, heavy (+1) and clear (+2).
    static std::atomic<std::uint64_t> next{0xBAC4'D400'0000'0000ull};
    return next.fetch_add(4);
}

// A picture to blur: `image` holds it `pad` pixels in from every side, the margin its edges extended
// (a wide blur needs that margin; a narrow one extends the edges itself).
struct PaddedPicture {
    QImage image;
    int pad = 0;

    int width() const { return image.width() - 2 * pad; }
    int height() const { return image.height() - 2 * pad; }
    // The picture without its margin: a view of the same memory, valid while `image` lives unchanged.
    QImage middle() const
    {
        if (pad == 0) return image;
        const qsizetype stride = image.bytesPerLine();
        return QImage(image.constBits() + stride * pad + 4 * pad, width(), height(), stride, QImage::Format_ARGB32_Premultiplied);
    }
};

// Repeats the edge pixels of the picture `pad` pixels in from each side out to the image's edges.
void extendEdges(QImage& out, int pad)
{
    const int w = out.width() - 2 * pad, h = out.height() - 2 * pad;
    for (int y = pad; y < pad + h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::fill_n(row, pad, row[pad]);
        std::fill_n(row + pad + w, pad, row[pad + w - 1]);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(out.width()) * 4;
    for (int y = 0; y < pad; ++y) {
        std::memcpy(out.scanLine(y), out.constScanLine(pad), rowBytes);
        std::memcpy(out.scanLine(pad + h + y), out.constScanLine(pad + h - 1), rowBytes);
    }
}

// The picture with its edges extended by `pad` pixels on every side.
PaddedPicture padded(const QImage& source, int pad)
{
    const int w = source.width(), h = source.height();
    QImage out(w + 2 * pad, h + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        std::memcpy(reinterpret_cast<QRgb*>(out.scanLine(y + pad)) + pad, source.constScanLine(y), static_cast<std::size_t>(w) * 4);
    extendEdges(out, pad);
    return {std::move(out), pad};
}

// The half-size copy of `source` (as duziHalvedPicture) made straight into the middle of a padded image,
// so the quarter picture a wide blur needs is not made and copied again.
PaddedPicture paddedHalf(const QImage& source, int pad)
{
    const int w = source.width(), h = source.height();
    const int hw = (w + 1) / 2, hh = (h + 1) / 2;
    QImage out(hw + 2 * pad, hh + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < hh; ++y)
        halvePixelRows(reinterpret_cast<const std::uint32_t*>(source.constScanLine(2 * y)),
                       reinterpret_cast<const std::uint32_t*>(source.constScanLine(std::min(2 * y + 1, h - 1))), w,
                       reinterpret_cast<std::uint32_t*>(out.scanLine(y + pad)) + pad, hw);
    extendEdges(out, pad);
    return {std::move(out), pad};
}

bool narrowSigma(double sigma) { return sigma > 0 && sigma <= kNarrowBlurLargestSigma; }

// The margin a wide blur of `sigma` pixels needs (3σ); none for a narrow one.
int blurPad(double sigma)
{
    return sigma > 0 && !narrowSigma(sigma) ? std::clamp(static_cast<int>(std::ceil(3 * sigma)), 1, 512) : 0;
}

// A kept buffer of w × h pixels: `memory` when it holds that many bytes, else fresh.
std::shared_ptr<PixelBuffer> keptBuffer(int w, int h, std::vector<std::uint8_t>&& memory)
{
    auto buffer = std::make_shared<PixelBuffer>();
    buffer->width = w;
    buffer->height = h;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    if (memory.size() == bytes) buffer->bytes = std::move(memory);
    else buffer->bytes.resize(bytes);
    return buffer;
}

constexpr int kRed = 13933, kGreen = 46871, kBlue = 4732; // 0.2126, 0.7152, 0.0722 of 65536

#ifdef VORN_BACKDROP_AVX2
// One channel of eight pixels moved away from their luminance: (base + (c·256 − luma)·amount) / 65536,
// held between 0 and the pixel's alpha (`base` holds luma·256 and the rounding half).
__attribute__((target("avx2"))) inline __m256i saturatedChannel(__m256i c, __m256i luma, __m256i base, __m256i amount, __m256i alpha)
{
    const __m256i v = _mm256_add_epi32(base, _mm256_mullo_epi32(_mm256_sub_epi32(_mm256_slli_epi32(c, 8), luma), amount));
    return _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(v, 16), _mm256_setzero_si256()), alpha);
}

// The saturation below, eight pixels a step in 32-bit lanes with the same integer steps, so the bytes
// are the plain loop's; hands back how far it got.
__attribute__((target("avx2"))) int saturateRowAvx2(const QRgb* row, std::uint8_t* out, int w, int k)
{
    const __m256i byte = _mm256_set1_epi32(0xff), half = _mm256_set1_epi32(32768);
    const __m256i toRed = _mm256_set1_epi32(kRed), toGreen = _mm256_set1_epi32(kGreen), toBlue = _mm256_set1_epi32(kBlue);
    const __m256i amount = _mm256_set1_epi32(k);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        const __m256i r = _mm256_and_si256(_mm256_srli_epi32(p, 16), byte), g = _mm256_and_si256(_mm256_srli_epi32(p, 8), byte),
                      b = _mm256_and_si256(p, byte), a = _mm256_srli_epi32(p, 24);
        const __m256i luma = _mm256_srli_epi32(
            _mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(toRed, r), _mm256_mullo_epi32(toGreen, g)), _mm256_mullo_epi32(toBlue, b)), 8);
        const __m256i base = _mm256_add_epi32(_mm256_slli_epi32(luma, 8), half);
        const __m256i red = saturatedChannel(r, luma, base, amount, a), green = saturatedChannel(g, luma, base, amount, a),
                      blue = saturatedChannel(b, luma, base, amount, a);
        const __m256i rgba = _mm256_or_si256(_mm256_or_si256(red, _mm256_slli_epi32(green, 8)),
                                             _mm256_or_si256(_mm256_slli_epi32(blue, 16), _mm256_slli_epi32(a, 24)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 4 * static_cast<std::size_t>(x)), rgba);
    }
    return x;
}
#endif

// One row of `w` blurred pixels (ARGB32 premultiplied) into the kept R, G, B, A bytes, each colour moved
// away from its luminance by k/256 (saturation in 8 fraction bits and luminance in 8 more: every product
// stays within 32 bits). `out` may be `row`'s own memory: each pixel is read before it is written.
void keptRow(const QRgb* row, std::uint8_t* out, int w, int k)
{
    if (k == 256) {
        // Only the channels move (0xAARRGGBB to R, G, B, A in memory): a loop the compiler vectorises.
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t rgba = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            std::memcpy(out + 4 * static_cast<std::size_t>(x), &rgba, 4);
        }
        return;
    }
    int x = 0;
#ifdef VORN_BACKDROP_AVX2
    if (processorHasAvx2()) x = saturateRowAvx2(row, out, w, k);
    out += 4 * static_cast<std::size_t>(x);
#endif
    for (; x < w; ++x, out += 4) {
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

// Blurs with the picture's edges extended by 3σ, so nothing dark seeps in from outside the frame, and
// hands back the middle as an RGBA buffer with each colour moved away from its luminance by
// `saturation`: one pass from the blurred pixels to the kept ones. `source` is blurred in place when it
// comes with the margin the blur needs. The kept buffer takes `memory` when it is the size of the
// picture; that may be the picture's own pixels (each row is read before it is written).
std::shared_ptr<const PixelBuffer> blurred(PaddedPicture source, double sigma, double saturation = 1,
                                           std::vector<std::uint8_t>&& memory = {})
{
    const int w = source.width(), h = source.height();
    const int k = static_cast<int>(std::lround(std::clamp(saturation, 0.0, 8.0) * 256));
    // A narrow blur extends the edges itself and needs no padded copy; it writes the kept buffer directly,
    // or hands each blurred row over to be saturated into it, so no blurred picture is made in between.
    const bool narrow = narrowSigma(sigma);
    if (narrow) {
        auto direct = keptBuffer(w, h, std::move(memory));
        std::uint8_t* bytes = direct->bytes.data();
        const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
        const bool done = k == 256 ? duziNarrowBlurIntoRgba(source.middle(), sigma, bytes)
                                   : duziNarrowBlurEachRow(source.middle(), sigma, [&](int y, const std::uint32_t* row) {
                                         keptRow(row, bytes + rowBytes * static_cast<std::size_t>(y), w, k);
                                     });
        if (done) return direct;
        memory = std::move(direct->bytes);
    }
    const int pad = blurPad(sigma);
    QImage image;
    if (narrow) image = duziNarrowBlurred(source.middle(), sigma);
    else if (pad == 0) image = source.middle().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    else if (source.pad == pad) image = std::move(source.image);
    else image = padded(source.middle(), pad).image;
    source = {};
    if (pad > 0) gaussianBlur(image, sigma);

    auto buffer = keptBuffer(w, h, std::move(memory));
    for (int y = 0; y < h; ++y)
        keptRow(reinterpret_cast<const QRgb*>(image.constScanLine(y + pad)) + pad,
                buffer->bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4, w, k);
    return buffer;
}

} // namespace

QImage duziHalvedPicture(const QImage& image)
{
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = source.width(), h = source.height();
    if (w <= 0 || h <= 0) return {};
    QImage half((w + 1) / 2, (h + 1) / 2, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < half.height(); ++y)
        halvePixelRows(reinterpret_cast<const std::uint32_t*>(source.constScanLine(2 * y)),
                       reinterpret_cast<const std::uint32_t*>(source.constScanLine(std::min(2 * y + 1, h - 1))), w,
                       reinterpret_cast<std::uint32_t*>(half.scanLine(y)), half.width());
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

// The soft and heavy images from the quarter-size picture (`picture` itself, or halved from it when it is
// the half-size one); the clear one from the half-size picture (when it is asked for). `memory`, when it
// holds `picture`'s pixels, is reused for the image made at its size: the clear one from a half-size
// picture, the soft one from a quarter.
std::shared_ptr<const DuziMaterialBackdrop> prepare(const QImage& picture, bool isHalf, Vec2 size, const DuziBackdropBlur& blur,
                                                    std::vector<std::uint8_t>&& memory = {})
{
    // Every image is blurred after the reduction: the quarter holds a sixteenth of the pixels to blur.
    const int quarterWidth = isHalf ? (picture.width() + 1) / 2 : picture.width();
    const double softSigma = blur.softSigma * quarterWidth / size.x;
    // The quarter picture with the margin its blur needs, made once: the soft blur works it in place.
    PaddedPicture quarter = isHalf ? paddedHalf(picture, blurPad(softSigma)) : PaddedPicture{picture, 0};
    // A blur this wide leaves no detail an eighth of the pixels per axis could not hold: the heavy image
    // is made and kept at that size, and drawn scaled up smoothly like the others.
    auto backdrop = std::make_shared<DuziMaterialBackdrop>();
    {
        const QImage eighth = duziHalvedPicture(quarter.middle());
        backdrop->heavy = blurred({eighth, 0}, blur.heavySigma * eighth.width() / size.x, blur.heavySaturation);
    }
    const bool clear = blur.clear && isHalf;
    backdrop->soft = blurred(std::move(quarter), softSigma, blur.softSaturation, isHalf ? std::vector<std::uint8_t>{} : std::move(memory));
    if (clear) backdrop->clear = blurred({picture, 0}, blur.clearSigma * picture.width() / size.x, 1, std::move(memory));
    backdrop->contentId = nextContentId();
    backdrop->size = size;
    return backdrop;
}

} // namespace

std::shared_ptr<const DuziMaterialBackdrop> duziPrepareHalfBackdrop(const QImage& picture, Vec2 size, const DuziBackdropBlur& blur)
{
    if (!preparable(picture, size)) return nullptr;
    return prepare(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), true, size, blur);
}

std::shared_ptr<const DuziMaterialBackdrop> duziPrepareQuarterBackdrop(const QImage& picture, Vec2 size, const DuziBackdropBlur& blur)
{
    if (!preparable(picture, size)) return nullptr;
    return prepare(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied), false, size, blur);
}

std::shared_ptr<const DuziMaterialBackdrop> duziPrepareTakenBackdrop(std::vector<std::uint8_t>&& pixels, int width, int height,
                                                                     bool half, Vec2 size, const DuziBackdropBlur& blur)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return nullptr;
    // A view of the pixels, not a copy; it is dropped before `pixels` moves into a kept image.
    const QImage picture(pixels.data(), width, height, static_cast<qsizetype>(width) * 4, QImage::Format_ARGB32_Premultiplied);
    if (!preparable(picture, size)) return nullptr;
    return prepare(picture, half, size, blur, std::move(pixels));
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
