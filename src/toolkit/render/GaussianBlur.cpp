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
// exact while (total + radius) × width stays below 2¹⁶, which holds for radii up to 7. The running sums
// start at `radius` instead of nought, so they carry the rounding term and the loops need not add it.
// The compiler leaves this loop scalar (the product is formed in 32 bits, which SSE2 cannot multiply
// lane by lane), so the vector forms below do the multiply-high themselves; they give the same bytes.
void boxRow16Scalar(const std::uint8_t* __restrict in, const std::uint8_t* __restrict out, std::uint8_t* __restrict target,
                    std::uint16_t* __restrict sum, std::size_t from, std::size_t bytes, std::uint16_t reciprocal)
{
    for (std::size_t i = from; i < bytes; ++i) {
        const auto total = static_cast<std::uint16_t>(sum[i] + in[i]);
        target[i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(total) * reciprocal) >> 16);
        sum[i] = static_cast<std::uint16_t>(total - out[i]);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VORN_BLUR_AVX2 __attribute__((target("avx2")))

// Sixteen components a step: widened to 16 bits, summed, their means taken by the multiply-high, packed
// back (a mean is at most 255, so the saturating pack keeps it as it is).
std::size_t boxRow16Sse2(const std::uint8_t* __restrict in, const std::uint8_t* __restrict out, std::uint8_t* __restrict target,
                         std::uint16_t* __restrict sum, std::size_t bytes, std::uint16_t reciprocal)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i scale = _mm_set1_epi16(static_cast<short>(reciprocal));
    std::size_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        const __m128i entering = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i leaving = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        auto* s = reinterpret_cast<__m128i*>(sum + i);
        const __m128i low = _mm_add_epi16(_mm_loadu_si128(s), _mm_unpacklo_epi8(entering, zero));
        const __m128i high = _mm_add_epi16(_mm_loadu_si128(s + 1), _mm_unpackhi_epi8(entering, zero));
        const __m128i meanLow = _mm_mulhi_epu16(low, scale);
        const __m128i meanHigh = _mm_mulhi_epu16(high, scale);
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
                                        std::uint16_t reciprocal)
{
    const __m256i scale = _mm256_set1_epi16(static_cast<short>(reciprocal));
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        auto* s = reinterpret_cast<__m256i*>(sum + i);
        const __m256i low = _mm256_add_epi16(_mm256_loadu_si256(s), widened(in + i));
        const __m256i high = _mm256_add_epi16(_mm256_loadu_si256(s + 1), widened(in + i + 16));
        const __m256i meanLow = _mm256_mulhi_epu16(low, scale);
        const __m256i meanHigh = _mm256_mulhi_epu16(high, scale);
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(meanLow, meanHigh), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), packed);
        _mm256_storeu_si256(s, _mm256_sub_epi16(low, widened(out + i)));
        _mm256_storeu_si256(s + 1, _mm256_sub_epi16(high, widened(out + i + 16)));
    }
    return i;
}
#endif

void boxRow16(const std::uint8_t* __restrict in, const std::uint8_t* __restrict out, std::uint8_t* __restrict target,
              std::uint16_t* __restrict sum, std::size_t bytes, std::uint16_t reciprocal, bool avx2)
{
    std::size_t done = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    done = avx2 ? boxRow16Avx2(in, out, target, sum, bytes, reciprocal) : boxRow16Sse2(in, out, target, sum, bytes, reciprocal);
#endif
    boxRow16Scalar(in, out, target, sum, done, bytes, reciprocal);
}

constexpr int kLargest16BitRadius = 7;

// One box pass down the columns of a `count`-row image whose rows are `bytes` long (four components a
// pixel, each its own column here), from `source` into `target`; rows beyond the edges count as clear.
// Written over plain bytes with float means so that the compiler turns each row into vector code: the
// horizontal passes run through here too, on the transposed image. The passes go back and forth
// between two pictures rather than working in place, so no row has to be kept aside before it is
// overwritten.
template <typename Sum>
void columnBox(const std::uint8_t* source, std::uint8_t* target, std::size_t bytes, int count, int radius,
               std::vector<Sum>& sums, const std::vector<std::uint8_t>& clearRow)
{
    // The 16-bit sums carry the rounding term from the start (see boxRow16Scalar).
    sums.assign(bytes, std::is_same_v<Sum, std::uint16_t> ? static_cast<Sum>(radius) : 0);
    Sum* sum = sums.data();
    const auto row = [&](int y) {
        return y >= 0 && y < count ? source + bytes * static_cast<std::size_t>(y) : clearRow.data();
    };
    for (int y = 0; y < std::min(radius, count); ++y) {
        const std::uint8_t* in = row(y);
        for (std::size_t i = 0; i < bytes; ++i)
            sum[i] += in[i];
    }
    const float reciprocal = 1.0f / static_cast<float>(2 * radius + 1);
    const auto width = static_cast<std::uint32_t>(2 * radius + 1);
    const auto reciprocal16 = static_cast<std::uint16_t>((65536 + width - 1) / width);
    const bool avx2 = processorHasAvx2(); // asked once a pass, not once a row
    for (int y = 0; y < count; ++y) {
        std::uint8_t* mean = target + bytes * static_cast<std::size_t>(y);
        if constexpr (std::is_same_v<Sum, std::uint16_t>)
            boxRow16(row(y + radius), row(y - radius), mean, sum, bytes, reciprocal16, avx2);
        else
            boxRow(row(y + radius), row(y - radius), mean, sum, bytes, reciprocal);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Turns the 8 × 8 pixels at `from` (rows `fromStride` apart) onto `to` (rows `toStride` apart) in eight
// registers: pairs of pixels, then pairs of pairs are interleaved within each 128-bit half, and the
// halves swapped last.
VORN_BLUR_AVX2 void turnBlock8(const std::uint32_t* from, std::size_t fromStride, std::uint32_t* to, std::size_t toStride)
{
    __m256i r[8];
    for (std::size_t i = 0; i < 8; ++i)
        r[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i * fromStride));
    __m256i t[8];
    for (std::size_t i = 0; i < 8; i += 2) {
        t[i] = _mm256_unpacklo_epi32(r[i], r[i + 1]);
        t[i + 1] = _mm256_unpackhi_epi32(r[i], r[i + 1]);
    }
    // u[k] holds column k of rows 0–3 in its low half and column k + 4 in its high half; u[k + 4] the
    // same for rows 4–7.
    __m256i u[8];
    for (std::size_t i = 0; i < 8; i += 4) {
        u[i] = _mm256_unpacklo_epi64(t[i], t[i + 2]);
        u[i + 1] = _mm256_unpackhi_epi64(t[i], t[i + 2]);
        u[i + 2] = _mm256_unpacklo_epi64(t[i + 1], t[i + 3]);
        u[i + 3] = _mm256_unpackhi_epi64(t[i + 1], t[i + 3]);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k * toStride), _mm256_permute2x128_si256(u[k], u[k + 4], 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + (k + 4) * toStride), _mm256_permute2x128_si256(u[k], u[k + 4], 0x31));
    }
}
#endif

// `to` (h × w) becomes `from` (w × h) turned about its diagonal, in tiles that stay in the cache. Whole
// blocks of 8 × 8 pixels are turned in AVX2 registers where the processor has them, what is left of
// 4 × 4 blocks in SSE2 registers, and the ragged right and bottom edges one pixel at a time.
void transpose(const std::uint32_t* from, std::uint32_t* to, int w, int h)
{
    constexpr int kTile = 32;
    const auto at = [](int row, int column, int stride) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(column);
    };
#if defined(__x86_64__) && defined(__GNUC__)
    const bool avx2 = processorHasAvx2();
    const auto blocks4 = [&](int yBegin, int yEnd, int xBegin, int xEnd) {
        for (int y = yBegin; y < yEnd; y += 4)
            for (int x = xBegin; x < xEnd; x += 4) {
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
    };
#endif
    for (int y0 = 0; y0 < h; y0 += kTile)
        for (int x0 = 0; x0 < w; x0 += kTile) {
            const int yEnd = std::min(y0 + kTile, h), xEnd = std::min(x0 + kTile, w);
            int yBlocks = y0, xBlocks = x0;
#if defined(__x86_64__) && defined(__GNUC__)
            // The 8 × 8 blocks, then the 4 × 4 ones in the strips they left right of and below them.
            int yBig = y0, xBig = x0;
            if (avx2) {
                yBig = y0 + (yEnd - y0) / 8 * 8, xBig = x0 + (xEnd - x0) / 8 * 8;
                for (int y = y0; y < yBig; y += 8)
                    for (int x = x0; x < xBig; x += 8)
                        turnBlock8(from + at(y, x, w), static_cast<std::size_t>(w), to + at(x, y, h), static_cast<std::size_t>(h));
            }
            yBlocks = y0 + (yEnd - y0) / 4 * 4, xBlocks = x0 + (xEnd - x0) / 4 * 4;
            blocks4(y0, yBig, xBig, xBlocks);
            blocks4(yBig, yBlocks, x0, xBlocks);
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

// Whether every pixel holds one value in all four components: white light (or a grey) at any opacity,
// premultiplied, and clear pixels. Such a picture blurs to one of the same kind, each component as its
// alpha does. The scan stops at the first pixel that differs.
#if defined(__x86_64__) && defined(__GNUC__)
// Whether the row's first pixels, eight a step, each hold their alpha in all four components; how many
// it looked at in `done`.
VORN_BLUR_AVX2 bool rowAlikeAvx2(const std::uint32_t* row, int w, int& done)
{
    // Each pixel's alpha byte copied over its four.
    const __m256i alphas = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11,
                                            15, 15, 15, 15);
    __m256i any = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        any = _mm256_or_si256(any, _mm256_xor_si256(p, _mm256_shuffle_epi8(p, alphas)));
    }
    done = x;
    return _mm256_testz_si256(any, any) != 0;
}
#endif

bool allComponentsAlike(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
#if defined(__x86_64__) && defined(__GNUC__)
    const bool avx2 = processorHasAvx2();
#endif
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::uint32_t differs = 0;
        int x = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        if (avx2) {
            differs = !rowAlikeAvx2(row, w, x);
        } else {
            __m128i any = _mm_setzero_si128();
            for (; x + 4 <= w; x += 4) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
                const __m128i a = _mm_srli_epi32(p, 24);
                const __m128i spread =
                    _mm_or_si128(_mm_or_si128(a, _mm_slli_epi32(a, 8)), _mm_or_si128(_mm_slli_epi32(a, 16), _mm_slli_epi32(a, 24)));
                any = _mm_or_si128(any, _mm_xor_si128(p, spread));
            }
            differs = _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF;
        }
#endif
        for (; x < w; ++x)
            differs |= row[x] ^ ((row[x] >> 24) * 0x01010101u);
        if (differs != 0)
            return false;
    }
    return true;
}

// A row's alphas, sixteen pixels a step where SSE2 is at hand.
void takeAlphas(const std::uint32_t* row, std::uint8_t* alpha, int w)
{
    int x = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    for (; x + 16 <= w; x += 16) {
        __m128i a[4];
        for (int i = 0; i < 4; ++i)
            a[i] = _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 4 * i)), 24);
        // Alphas are at most 255, so the saturating packs keep them as they are.
        const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(a[0], a[1]), _mm_packs_epi32(a[2], a[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha + x), packed);
    }
#endif
    for (; x < w; ++x)
        alpha[x] = static_cast<std::uint8_t>(row[x] >> 24);
}

// Each alpha back into all four components of its pixel.
void spreadAlphas(const std::uint8_t* alpha, std::uint32_t* row, int w)
{
    int x = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    for (; x + 16 <= w; x += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + x));
        const __m128i low = _mm_unpacklo_epi8(a, a), high = _mm_unpackhi_epi8(a, a);
        auto* out = reinterpret_cast<__m128i*>(row + x);
        _mm_storeu_si128(out, _mm_unpacklo_epi16(low, low));
        _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(low, low));
        _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(high, high));
        _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(high, high));
    }
#endif
    for (; x < w; ++x)
        row[x] = alpha[x] * 0x01010101u;
}

// `to` (w rows of `toStride` bytes) becomes `from` (h rows of w bytes, `fromStride` apart) turned about its
// diagonal, each of its rows clear past its h bytes: whole 8 × 8 blocks in SSE2 registers (bytes
// interleaved in pairs, then pairs of pairs, then fours), the ragged edges one at a time.
void transposeBytes(const std::uint8_t* from, int fromStride, std::uint8_t* to, int toStride, int w, int h)
{
    const auto at = [](int row, int column, int stride) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(column);
    };
    for (int x = 0; x < w; ++x)
        std::memset(to + at(x, h, toStride), 0, static_cast<std::size_t>(toStride - h));
    int yBlocks = 0, xBlocks = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    yBlocks = h / 8 * 8, xBlocks = w / 8 * 8;
    for (int y = 0; y < yBlocks; y += 8)
        for (int x = 0; x < xBlocks; x += 8) {
            __m128i r[8];
            for (int i = 0; i < 8; ++i)
                r[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + at(y + i, x, fromStride)));
            const __m128i t0 = _mm_unpacklo_epi8(r[0], r[1]), t1 = _mm_unpacklo_epi8(r[2], r[3]);
            const __m128i t2 = _mm_unpacklo_epi8(r[4], r[5]), t3 = _mm_unpacklo_epi8(r[6], r[7]);
            const __m128i u0 = _mm_unpacklo_epi16(t0, t1), u1 = _mm_unpackhi_epi16(t0, t1);
            const __m128i u2 = _mm_unpacklo_epi16(t2, t3), u3 = _mm_unpackhi_epi16(t2, t3);
            // Each holds two of the source's columns, eight rows each.
            const __m128i columns[4] = {_mm_unpacklo_epi32(u0, u2), _mm_unpackhi_epi32(u0, u2), _mm_unpacklo_epi32(u1, u3),
                                        _mm_unpackhi_epi32(u1, u3)};
            for (int k = 0; k < 4; ++k) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(to + at(x + 2 * k, y, toStride)), columns[k]);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(to + at(x + 2 * k + 1, y, toStride)), _mm_unpackhi_epi64(columns[k], columns[k]));
            }
        }
#endif
    for (int y = 0; y < yBlocks; ++y)
        for (int x = xBlocks; x < w; ++x)
            to[at(x, y, toStride)] = from[at(y, x, fromStride)];
    for (int y = yBlocks; y < h; ++y)
        for (int x = 0; x < w; ++x)
            to[at(x, y, toStride)] = from[at(y, x, fromStride)];
}

// The blur of a picture whose pixels hold one value in all four components (see allComponentsAlike):
// its alpha alone is blurred, a quarter of the bytes, and written back to all four. Each component is
// blurred on its own with the same sums, so the pixels are those of the four-component blur.
void blurAlikeComponents(QImage& image, const std::array<int, 3>& radii)
{
    const int w = image.width();
    const int h = image.height();
    // Rows are padded with clear bytes to whole vector steps, so the passes run no byte-by-byte tail: a
    // clear column stays clear and leaves its neighbours alone, as pixels past the edge count as clear.
    const auto padded = [](int length) { return (length + 31) / 32 * 32; };
    const int across = padded(w), down = padded(h);
    const std::size_t count = static_cast<std::size_t>(std::max(across * h, down * w));
    // Kept between blurs like the four-component passes' memory.
    thread_local std::vector<std::uint8_t> plane, other;
    thread_local std::vector<std::uint32_t> sums;
    thread_local std::vector<std::uint16_t> sums16;
    thread_local std::vector<std::uint8_t> clearRow;
    plane.resize(std::max(plane.size(), count));
    other.resize(std::max(other.size(), count));
    if (clearRow.size() < static_cast<std::size_t>(std::max(across, down)))
        clearRow.resize(static_cast<std::size_t>(std::max(across, down)), 0);
    const auto rowOf = [](std::uint8_t* bytes, int y, int stride) { return bytes + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride); };
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = rowOf(plane.data(), y, across);
        takeAlphas(reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)), row, w);
        std::memset(row + w, 0, static_cast<std::size_t>(across - w));
    }
    std::uint8_t* current = plane.data();
    std::uint8_t* spare = other.data();
    const auto passes = [&](int rowLength, int rows) {
        for (int radius : radii) {
            if (radius <= 0)
                continue;
            const auto bytes = static_cast<std::size_t>(rowLength);
            radius <= kLargest16BitRadius ? columnBox(current, spare, bytes, rows, radius, sums16, clearRow)
                                          : columnBox(current, spare, bytes, rows, radius, sums, clearRow);
            std::swap(current, spare);
        }
    };
    passes(across, h);
    transposeBytes(current, across, spare, down, w, h);
    std::swap(current, spare);
    passes(down, w);
    transposeBytes(current, down, spare, across, h, w);
    for (int y = 0; y < h; ++y)
        spreadAlphas(rowOf(spare, y, across), reinterpret_cast<std::uint32_t*>(image.scanLine(y)), w);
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
    // Beyond the image's size a wider kernel only spreads the same colour thinner. (gaussianBlurReach
    // takes the same steps.)
    sigma = std::min(sigma, 2.0 * std::max(w, h));
    // A wide blur leaves no detail that half the resolution could not hold: blur a half-size copy
    // (a quarter of the pixels and half the radius) and scale it back up.
    if (sigma > 6 && w >= 8 && h >= 8) {
        QImage half = halve(image);
        gaussianBlur(half, sigma / 2);
        doubleInto(half, image);
        return;
    }
    // White light (the commonest soft content: glows, highlights, light masks) needs only its alpha blurred.
    if (allComponentsAlike(image)) {
        blurAlikeComponents(image, boxRadii(sigma));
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
    thread_local std::vector<std::uint32_t> sums;
    thread_local std::vector<std::uint16_t> sums16;
    thread_local std::vector<std::uint8_t> clearRow;
    if (turned.size() < pixels.size())
        turned.resize(pixels.size());
    if (clearRow.size() < static_cast<std::size_t>(std::max(w, h)) * 4)
        clearRow.resize(static_cast<std::size_t>(std::max(w, h)) * 4, 0);
    const std::array<int, 3> radii = boxRadii(sigma);
    // Each pass and each turn moves the picture to the other buffer: as many passes run across as down,
    // so after both turns it is back in `pixels`.
    std::uint32_t* current = pixels.data();
    std::uint32_t* other = turned.data();
    const auto passes = [&](int rowPixels, int count) {
        const std::size_t bytes = static_cast<std::size_t>(rowPixels) * 4;
        for (int radius : radii) {
            if (radius <= 0)
                continue;
            const auto* source = reinterpret_cast<const std::uint8_t*>(current);
            auto* target = reinterpret_cast<std::uint8_t*>(other);
            radius <= kLargest16BitRadius ? columnBox(source, target, bytes, count, radius, sums16, clearRow)
                                          : columnBox(source, target, bytes, count, radius, sums, clearRow);
            std::swap(current, other);
        }
    };
    passes(w, h);
    transpose(current, other, w, h);
    std::swap(current, other);
    passes(h, w);
    transpose(current, other, h, w);
    if (!packed)
        for (int y = 0; y < h; ++y)
            std::memcpy(image.scanLine(y), &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], static_cast<std::size_t>(w) * 4);
}

int gaussianBlurReach(double sigma, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    if (!(sigma > 0.3) || w <= 0 || h <= 0)
        return 0;
    sigma = std::min(sigma, 2.0 * std::max(w, h));
    if (sigma > 6 && w >= 8 && h >= 8) {
        // Pixel x falls in half pixel ⌊x/2⌋, the half blur spreads that by its reach, and doubling back
        // mixes each full pixel from its half pixel and the ones either side: 2 × reach + 3 in all.
        return 2 * gaussianBlurReach(sigma / 2, QSize((w + 1) / 2, (h + 1) / 2)) + 3;
    }
    const std::array<int, 3> radii = boxRadii(sigma);
    return std::max(radii[0], 0) + std::max(radii[1], 0) + std::max(radii[2], 0);
}

} // namespace vorn
