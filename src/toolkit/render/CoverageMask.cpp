#include "toolkit/render/CoverageMask.h"

#include "toolkit/render/ProcessorFeatures.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace vorn {
namespace {

void keepRowWhereCovered(std::uint32_t* row, const std::uint32_t* cover, int from, int width)
{
    for (int x = from; x < width; ++x) {
        const std::uint32_t a = cover[x] >> 24;
        if (a == 255)
            continue;
        // Each of the four components times a / 255, two at a time in 16-bit lanes.
        std::uint64_t t = ((std::uint64_t(row[x]) | (std::uint64_t(row[x]) << 24)) & 0x00ff00ff00ff00ffull) * a;
        t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
        t &= 0x00ff00ff00ff00ffull;
        row[x] = static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels at a time, the same rounding in 16-bit lanes: (m + (m >> 8) + 128) >> 8 with m = c × a
// never passes 65535, and gives c back exactly when a is 255, so no pixel needs its own branch.
__attribute__((target("avx2"))) inline __m256i timesAlpha(__m256i c, __m256i a, __m256i half)
{
    const __m256i m = _mm256_mullo_epi16(c, a);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(m, _mm256_srli_epi16(m, 8)), half), 8);
}

__attribute__((target("avx2"))) int keepRowWhereCoveredAvx2(std::uint32_t* row, const std::uint32_t* cover, int width)
{
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cover + x));
        const __m256i coverAlpha = _mm256_and_si256(c, opaque);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(coverAlpha, opaque)) == -1)
            continue;
        const __m256i alpha = _mm256_srli_epi32(c, 24);
        const __m256i a = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
        const __m256i rb = timesAlpha(_mm256_and_si256(p, low), a, half);
        const __m256i ag = timesAlpha(_mm256_and_si256(_mm256_srli_epi32(p, 8), low), a, half);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), _mm256_or_si256(rb, _mm256_slli_epi32(ag, 8)));
    }
    return x;
}
#endif

} // namespace

void keepWhereCovered(QImage& image, const QImage& coverage)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied || coverage.depth() != 32)
        return;
    const int width = std::min(image.width(), coverage.width());
    const int height = std::min(image.height(), coverage.height());
#if defined(__x86_64__) && defined(__GNUC__)
    const bool wide = processorHasAvx2();
#else
    const bool wide = false;
#endif
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        const auto* cover = reinterpret_cast<const std::uint32_t*>(coverage.constScanLine(y));
        int from = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        if (wide) from = keepRowWhereCoveredAvx2(row, cover, width);
#endif
        keepRowWhereCovered(row, cover, from, width);
    }
}

void keepWhereCovered(QImage& image, const QImage& coverage, QPoint offset)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied || coverage.depth() != 32)
        return;
    const QRect covered = QRect(offset, coverage.size()).intersected(image.rect());
#if defined(__x86_64__) && defined(__GNUC__)
    const bool wide = processorHasAvx2();
#else
    const bool wide = false;
#endif
    const auto clear = [](std::uint32_t* from, std::uint32_t* to) { std::fill(from, to, 0u); };
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        if (covered.isEmpty() || y < covered.top() || y > covered.bottom()) {
            clear(row, row + image.width());
            continue;
        }
        clear(row, row + covered.left());
        clear(row + covered.right() + 1, row + image.width());
        auto* inside = row + covered.left();
        const auto* cover = reinterpret_cast<const std::uint32_t*>(coverage.constScanLine(y - offset.y())) + (covered.left() - offset.x());
        int from = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        if (wide) from = keepRowWhereCoveredAvx2(inside, cover, covered.width());
#endif
        keepRowWhereCovered(inside, cover, from, covered.width());
    }
}

} // namespace vorn
