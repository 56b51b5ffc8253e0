#include "toolkit/render/GaussianBlur.h"

#include "toolkit/render/ProcessorFeatures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace vorn {

namespace {

// Box widths whose three passes add up to the variance of a Gaussian of `sigma`.
std::array<int, 3> boxRadii(double sigma)
{
    const double ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - 3.0 * lower * lower - 4.0 * 3 * lower - 3 * 3) / (-4.0 * lower - 4);
    const int lowerCount = static_cast<int>(std::lround(m));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < lowerCount ? lower : upper) - 1) / 2;
    return radii;
}

// One row of a column pass: the running sums take the row entering the box, give their means, and
// drop the row leaving it.
void boxRow(const std::uint8_t* __restrict in, const std::uint8_t* __restrict out, std::uint8_t* __restrict target,
            std::uint32_t* __restrict sum, std::size_t bytes, float reciprocal)
{
    for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint32_t total = sum[i] + in[i];
        target[i] = static_cast<std::uint8_t>(static_cast<std::int32_t>(static_cast<float>(total) * reciprocal + 0.5f));
        sum[i] = total - out[i];
    }
}

// The same in 16-bit lanes for small boxes (twice the lanes of a vector), with the mean taken by a
// multiply-high instead of a float product: round(total / width) is ((total + radius) × ⌈2¹⁶ / width⌉) >> 16,
// exact while (total + radius) × width stays below 2¹⁶, which holds for radii up to 7.
// The compiler leaves this loop scalar (the product is formed in 32 bits, which SSE2 cannot multiply
// lane by lane), so the vector forms below do the multiply-high themselves; they give the same bytes.
void boxRow16Scalar(const std::uint8_t* __restrict in, const std::uint8_t* __restrict out, std::uint8_t* __restrict target,
                    std::uint16_t* __restrict sum, std::size_t from, std::size_t bytes, std::uint16_t radius, std::uint16_t reciprocal)
{
    for (std::size_t i = from; i < bytes; ++i) {
        const auto total = static_cast<std::uint16_t>(sum[i] + in[i]);
        target[i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(total + radius)) * reciprocal) >> 16);
        sum[i] = static_cast<std::uint16_t>(total - out[i]);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VORN_BLUR_AVX2 __attribute__((target("avx2")))

// Sixteen components a step: widened to 16 bits, summed, their means taken by the multiply-high, packed
// back (a mean is at most 255, so the saturating pack keeps it as it is).
std::size_t boxRow16Sse2(const std::uint8_t* __restrict in, const std::uint8_t* __restrict out, std::uint8_t* __restrict target,
                         std::uint16_t* __restrict sum, std::size_t bytes, std::uint16_t radius, std::uint16_t reciprocal)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(static_cast<short>(radius));
    const __m128i scale = _mm_set1_epi16(static_cast<short>(reciprocal));
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i entering = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i leaving = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        auto* s = reinterpret_cast<__m128i*>(sum + i);
        const __m128i low = _mm_add_epi16(_mm_loadu_si128(s), _mm_unpacklo_epi8(entering, zero));
        const __m128i high = _mm_add_epi16(_mm_loadu_si128(s + 1), _mm_unpackhi_epi8(entering, zero));
        const __m128i meanLow = _mm_mulhi_epu16(_mm_add_epi16(low, half), scale);
        const __m128i meanHigh = _mm_mulhi_epu16(_mm_add_epi16(high, half), scale);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(meanLow, meanHigh));
        _mm_storeu_si128(s, _mm_sub_epi16(low, _mm_unpacklo_epi8(leaving, zero)));
        _mm_storeu_si128(s + 1, _mm_sub_epi16(high, _mm_unpackhi_epi8(leaving, zero)));
    }
    return i;
}

VORN_BLUR_AVX2 inline __m256i widened(const std::uint8_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// The same, thirty-two components a step: each half widened in order, and the pack (which works within
// 128-bit lanes) put back in order after.
VORN_BLUR_AVX2 std::size_t boxRow16Avx2(const std::uint8_t* __restrict in, const std::uint8_t* __restrict out,
                                        std::uint8_t* __restrict target, std::uint16_t* __restrict sum, std::size_t bytes,
                                        std::uint16_t radius, std::uint16_t reciprocal)
{
    const __m256i half = _mm256_set1_epi16(static_cast<short>(radius));
    const __m256i scale = _mm256_set1_epi16(static_cast<short>(reciprocal));
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        auto* s = reinterpret_cast<__m256i*>(sum + i);
        const __m256i low = _mm256_add_epi16(_mm256_loadu_si256(s), widened(in + i));
        const __m256i high = _mm256_add_epi16(_mm256_loadu_si256(s + 1), widened(in + i + 16));
        const __m256i meanLow = _mm256_mulhi_epu16(_mm256_add_epi16(low, half), scale);
        const __m256i meanHigh = _mm256_mulhi_epu16(_mm256_add_epi16(high, half), scale);
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(meanLow, meanHigh), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), packed);
        _mm256_storeu_si256(s, _mm256_sub_epi16(low, widened(out + i)));
        _mm256_storeu_si256(s + 1, _mm256_sub_epi16(high, widened(out + i + 16)));
    }
    return i;
}
#endif

void boxRow16(const std::uint8_t* __restrict in, const std::uint8_t* __restrict out, std::uint8_t* __restrict target,
              std::uint16_t* __restrict sum, std::size_t bytes, std::uint16_t radius, std::uint16_t reciprocal)
{
    std::size_t done = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    done = processorHasAvx2() ? boxRow16Avx2(in, out, target, sum, bytes, radius, reciprocal)
                              : boxRow16Sse2(in, out, target, sum, bytes, radius, reciprocal);
#endif
    boxRow16Scalar(in, out, target, sum, done, bytes, radius, reciprocal);
}

constexpr int kLargest16BitRadius = 7;

// One box pass down the columns of a `count`-row image whose rows are `bytes` long (four components a
// pixel, each its own column here), in place; rows beyond the edges count as clear. Written over plain
// bytes with float means so that the compiler turns each row into vector code: the horizontal passes
// run through here too, on the transposed image. A row leaving the box has been overwritten by then,
// so the last radius + 1 rows are kept as they were in a small ring of rows, not the whole image.
template <typename Sum>
void columnBox(std::uint8_t* pixels, std::size_t bytes, int count, int radius, std::vector<std::uint8_t>& kept,
               std::vector<Sum>& sums, const std::vector<std::uint8_t>& clearRow)
{
    const std::size_t ringRows = static_cast<std::size_t>(radius) + 1;
    kept.resize(bytes * ringRows);
    sums.assign(bytes, 0);
    Sum* sum = sums.data();
    const auto original = [&](int y) { return y < count ? pixels + bytes * static_cast<std::size_t>(y) : clearRow.data(); };
    for (int y = 0; y < std::min(radius, count); ++y) {
        const std::uint8_t* in = original(y);
        for (std::size_t i = 0; i < bytes; ++i)
            sum[i] += in[i];
    }
    const float reciprocal = 1.0f / static_cast<float>(2 * radius + 1);
    const auto width = static_cast<std::uint32_t>(2 * radius + 1);
    const auto reciprocal16 = static_cast<std::uint16_t>((65536 + width - 1) / width);
    for (int y = 0; y < count; ++y) {
        std::uint8_t* row = pixels + bytes * static_cast<std::size_t>(y);
        std::memcpy(kept.data() + bytes * (static_cast<std::size_t>(y) % ringRows), row, bytes);
        // Rows below this one are still untouched; the one leaving was kept when it was reached.
        const std::uint8_t* in = original(y + radius);
        const std::uint8_t* out =
            y - radius >= 0 ? kept.data() + bytes * (static_cast<std::size_t>(y - radius) % ringRows) : clearRow.data();
        if constexpr (std::is_same_v<Sum, std::uint16_t>)
            boxRow16(in, out, row, sum, bytes, static_cast<std::uint16_t>(radius), reciprocal16);
        else
            boxRow(in, out, row, sum, bytes, reciprocal);
    }
}

// `to` (h × w) becomes `from` (w × h) turned about its diagonal, in tiles that stay in the cache. Whole
// blocks of 4 × 4 pixels are turned in four vector registers; the ragged right and bottom edges one
// pixel at a time.
void transpose(const std::uint32_t* from, std::uint32_t* to, int w, int h)
{
    constexpr int kTile = 16;
    const auto at = [](int row, int column, int stride) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(column);
    };
    for (int y0 = 0; y0 < h; y0 += kTile)
        for (int x0 = 0; x0 < w; x0 += kTile) {
            const int yEnd = std::min(y0 + kTile, h), xEnd = std::min(x0 + kTile, w);
            int yBlocks = y0, xBlocks = x0;
#if defined(__x86_64__) && defined(__GNUC__)
            yBlocks = y0 + (yEnd - y0) / 4 * 4, xBlocks = x0 + (xEnd - x0) / 4 * 4;
            for (int y = y0; y < yBlocks; y += 4)
                for (int x = x0; x < xBlocks; x += 4) {
                    const auto load = [&](int r) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at(y + r, x, w))); };
                    const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
                    const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpacklo_epi32(r2, r3);
                    const __m128i t2 = _mm_unpackhi_epi32(r0, r1), t3 = _mm_unpackhi_epi32(r2, r3);
                    const auto store = [&](int c, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at(x + c, y, h)), v); };
                    store(0, _mm_unpacklo_epi64(t0, t1));
                    store(1, _mm_unpackhi_epi64(t0, t1));
                    store(2, _mm_unpacklo_epi64(t2, t3));
                    store(3, _mm_unpackhi_epi64(t2, t3));
                }
#endif
            // What the blocks left: the columns past them in the block rows, then the rows past them.
            for (int y = y0; y < yBlocks; ++y)
                for (int x = xBlocks; x < xEnd; ++x)
                    to[at(x, y, h)] = from[at(y, x, w)];
            for (int y = yBlocks; y < yEnd; ++y)
                for (int x = x0; x < xEnd; ++x)
                    to[at(x, y, h)] = from[at(y, x, w)];
        }
}

// A half-size copy, each pixel the mean of a 2 × 2 block (edge blocks count missing pixels as clear).
// Written over plain bytes in 16-bit sums, which the compiler turns into vector code.
QImage halve(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    QImage half((w + 1) / 2, (h + 1) / 2, QImage::Format_ARGB32_Premultiplied);
    const int hw = half.width();
    const int pairs = w / 2; // half pixels with both source columns inside the image
    const std::vector<std::uint8_t> clearRow(static_cast<std::size_t>(w) * 4, 0);
    for (int y = 0; y < half.height(); ++y) {
        std::uint8_t* __restrict out = half.scanLine(y);
        const std::uint8_t* __restrict row0 = image.constScanLine(2 * y);
        const std::uint8_t* __restrict row1 = 2 * y + 1 < h ? image.constScanLine(2 * y + 1) : clearRow.data();
        for (int x = 0; x < pairs; ++x)
            for (int c = 0; c < 4; ++c) {
                const int i = 8 * x + c;
                const auto sum = static_cast<std::uint16_t>(row0[i] + row0[i + 4] + row1[i] + row1[i + 4]);
                out[4 * x + c] = static_cast<std::uint8_t>((sum + 2) >> 2);
            }
        if (pairs < hw) // an odd width's last column: its missing right neighbours are clear
            for (int c = 0; c < 4; ++c) {
                const int i = 8 * pairs + c;
                out[4 * pairs + c] = static_cast<std::uint8_t>((row0[i] + row1[i] + 2) >> 2);
            }
    }
    return half;
}

// One line of a half-size image doubled in length with linear filtering: each output sample lies a
// quarter of a step from one source sample and three quarters from the next, so its value is 1 × the
// farther plus 3 × the nearer (edges repeat their last sample). In quarters, per component:
// `source` holds `count` pixels of four components, `target` 4 × `length` sums.
void doubleLine(const std::uint16_t* __restrict source, int count, std::uint16_t* __restrict target, int length)
{
    for (int k = 0; k < count; ++k) {
        const int before = std::max(k - 1, 0);
        const int after = std::min(k + 1, count - 1);
        for (int c = 0; c < 4; ++c) {
            const auto near = static_cast<std::uint16_t>(3 * source[4 * k + c]);
            if (2 * k < length)
                target[8 * k + c] = static_cast<std::uint16_t>(near + source[4 * before + c]);
            if (2 * k + 1 < length)
                target[8 * k + 4 + c] = static_cast<std::uint16_t>(near + source[4 * after + c]);
        }
    }
}

// Scales a half-size image back up onto `image` with bilinear filtering: each half row doubled across
// once (in quarters), then each output row mixed from the two doubled rows around it.
void doubleInto(const QImage& half, QImage& image)
{
    const int width = image.width();
    const int hw = half.width();
    const int hh = half.height();
    const std::size_t lanes = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint16_t> widened(static_cast<std::size_t>(hw) * 4);
    // The doubled rows of the half image, made when first needed; two are in use at a time.
    std::vector<std::uint16_t> rows(lanes * 3);
    std::array<int, 3> rowOf{-1, -1, -1};
    const auto doubled = [&](int j) -> const std::uint16_t* {
        std::uint16_t* slot = rows.data() + lanes * static_cast<std::size_t>(j % 3);
        if (rowOf[static_cast<std::size_t>(j % 3)] != j) {
            const std::uint8_t* line = half.constScanLine(j);
            for (std::size_t i = 0; i < widened.size(); ++i)
                widened[i] = line[i];
            doubleLine(widened.data(), hw, slot, width);
            rowOf[static_cast<std::size_t>(j % 3)] = j;
        }
        return slot;
    };
    for (int y = 0; y < image.height(); ++y) {
        const int k = y / 2;
        const int other = y % 2 == 0 ? std::max(k - 1, 0) : std::min(k + 1, hh - 1);
        const std::uint16_t* __restrict nearer = doubled(std::min(k, hh - 1));
        const std::uint16_t* __restrict farther = doubled(other);
        std::uint8_t* __restrict out = image.scanLine(y);
        // Sums in sixteenths: at most 255 × 16, so 16-bit lanes hold them.
        for (std::size_t i = 0; i < lanes; ++i)
            out[i] = static_cast<std::uint8_t>((3 * nearer[i] + farther[i] + 8) >> 4);
    }
}

} // namespace

void gaussianBlur(QImage& image, double sigma)
{
    if (!(sigma > 0.3) || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    // Beyond the image's size a wider kernel only spreads the same colour thinner.
    sigma = std::min(sigma, 2.0 * std::max(w, h));
    // A wide blur leaves no detail that half the resolution could not hold: blur a half-size copy
    // (a quarter of the pixels and half the radius) and scale it back up.
    if (sigma > 6 && w >= 8 && h >= 8) {
        QImage half = halve(image);
        gaussianBlur(half, sigma / 2);
        doubleInto(half, image);
        return;
    }
    // The three vertical passes, then the three horizontal ones as vertical passes of the image turned
    // on its side (box blurs commute), then turned back.
    // The image's rows are worked in place when they lie end to end (a 32-bit image's always do);
    // otherwise through a packed copy.
    const bool packed = image.bytesPerLine() == qsizetype(w) * 4;
    std::vector<std::uint32_t> copy;
    if (!packed) {
        copy.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            std::memcpy(&copy[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], image.constScanLine(y),
                        static_cast<std::size_t>(w) * 4);
    }
    const std::span<std::uint32_t> pixels =
        packed ? std::span<std::uint32_t>(reinterpret_cast<std::uint32_t*>(image.bits()), static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
               : std::span<std::uint32_t>(copy);
    // Working memory kept between blurs (they run on one thread at a time, each to its end): fresh
    // buffers the size of a picture would fault in every page again each frame.
    // The turned copy is kept only up to the size of a large group's raster, so that one huge blur does
    // not hold its memory for good.
    constexpr std::size_t kKeptPixels = std::size_t(1) << 20;
    thread_local std::vector<std::uint32_t> keptTurned;
    std::vector<std::uint32_t> ownTurned;
    std::vector<std::uint32_t>& turned = pixels.size() <= kKeptPixels ? keptTurned : ownTurned;
    thread_local std::vector<std::uint8_t> kept;
    thread_local std::vector<std::uint32_t> sums;
    thread_local std::vector<std::uint16_t> sums16;
    thread_local std::vector<std::uint8_t> clearRow;
    if (turned.size() < pixels.size())
        turned.resize(pixels.size());
    if (clearRow.size() < static_cast<std::size_t>(std::max(w, h)) * 4)
        clearRow.resize(static_cast<std::size_t>(std::max(w, h)) * 4, 0);
    const std::array<int, 3> radii = boxRadii(sigma);
    for (int radius : radii)
        if (radius > 0)
            radius <= kLargest16BitRadius
                ? columnBox(reinterpret_cast<std::uint8_t*>(pixels.data()), static_cast<std::size_t>(w) * 4, h, radius, kept, sums16, clearRow)
                : columnBox(reinterpret_cast<std::uint8_t*>(pixels.data()), static_cast<std::size_t>(w) * 4, h, radius, kept, sums, clearRow);
    transpose(pixels.data(), turned.data(), w, h);
    for (int radius : radii)
        if (radius > 0)
            radius <= kLargest16BitRadius
                ? columnBox(reinterpret_cast<std::uint8_t*>(turned.data()), static_cast<std::size_t>(h) * 4, w, radius, kept, sums16, clearRow)
                : columnBox(reinterpret_cast<std::uint8_t*>(turned.data()), static_cast<std::size_t>(h) * 4, w, radius, kept, sums, clearRow);
    transpose(turned.data(), pixels.data(), h, w);
    if (!packed)
        for (int y = 0; y < h; ++y)
            std::memcpy(image.scanLine(y), &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], static_cast<std::size_t>(w) * 4);
}

} // namespace vorn
