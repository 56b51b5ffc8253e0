#include "duzi/designs/qt/DuziNarrowBlur.h"

#include "toolkit/render/ProcessorFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VORN_NARROW_BLUR_AVX2 1
#endif

namespace vorn {

std::vector<int> duziNarrowBlurWeights(double sigma)
{
    if (!(sigma > 0)) return {256};
    sigma = std::min(sigma, kNarrowBlurLargestSigma);
    const int radius = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> exact(static_cast<std::size_t>(2 * radius + 1));
    double total = 0;
    for (int i = -radius; i <= radius; ++i) total += exact[static_cast<std::size_t>(i + radius)] = std::exp(-0.5 * i * i / (sigma * sigma));
    std::vector<int> weights(exact.size());
    int sum = 0;
    for (std::size_t i = 0; i < exact.size(); ++i) sum += weights[i] = static_cast<int>(std::lround(256 * exact[i] / total));
    // What rounding lost or gained goes to the centre, so the weights add up to 256 and a flat
    // picture keeps its exact level.
    weights[static_cast<std::size_t>(radius)] += 256 - sum;
    // Taps that round to nothing at the ends only cost time.
    while (weights.size() > 1 && weights.back() == 0) {
        weights.pop_back();
        weights.erase(weights.begin());
    }
    return weights;
}

namespace {

// One pass along a line of `count` bytes: out[i] = Σ w[k] · lines[k][i] / 256, rounded, where lines[k]
// is the line shifted by k − r (edges already extended). The kernel is symmetric, so each pair of
// lines the same distance from the middle is added before its one multiplication. Sixteen bytes at a
// time in 16-bit sums (weights adding up to 256 keep them within 255 × 256 + 128), kept in registers
// over all the taps.
#ifdef VORN_NARROW_BLUR_AVX2
// The same sums thirty-two bytes at a time where the processor has AVX2, from byte `from`; hands back how
// far it got. The unpacking and packing both work within each 128-bit half, so the bytes come back in
// their order.
__attribute__((target("avx2"))) std::size_t weighLineAvx2(const std::vector<int>& weights, const std::uint8_t* const* lines,
                                                           std::uint8_t* out, std::size_t count, std::size_t from)
{
    const std::size_t taps = weights.size(), r = taps / 2;
    const __m256i zero = _mm256_setzero_si256(), half = _mm256_set1_epi16(128);
    const __m256i middle = _mm256_set1_epi16(static_cast<short>(weights[r]));
    std::size_t i = from;
    for (; i + 32 <= count; i += 32) {
        const __m256i centre = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lines[r] + i));
        __m256i low = _mm256_add_epi16(half, _mm256_mullo_epi16(_mm256_unpacklo_epi8(centre, zero), middle));
        __m256i high = _mm256_add_epi16(half, _mm256_mullo_epi16(_mm256_unpackhi_epi8(centre, zero), middle));
        for (std::size_t k = 0; k < r; ++k) {
            const __m256i w = _mm256_set1_epi16(static_cast<short>(weights[k]));
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lines[k] + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lines[taps - 1 - k] + i));
            const __m256i pairLow = _mm256_add_epi16(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero));
            const __m256i pairHigh = _mm256_add_epi16(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero));
            low = _mm256_add_epi16(low, _mm256_mullo_epi16(pairLow, w));
            high = _mm256_add_epi16(high, _mm256_mullo_epi16(pairHigh, w));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_packus_epi16(_mm256_srli_epi16(low, 8), _mm256_srli_epi16(high, 8)));
    }
    return i;
}

// The same sums sixty-four bytes at a time where the processor has AVX-512 with its byte and word
// instructions; again each 128-bit quarter unpacks and packs within itself.
__attribute__((target("avx512f,avx512bw"))) std::size_t weighLineAvx512(const std::vector<int>& weights, const std::uint8_t* const* lines,
                                                                         std::uint8_t* out, std::size_t count)
{
    const std::size_t taps = weights.size(), r = taps / 2;
    const __m512i zero = _mm512_setzero_si512(), half = _mm512_set1_epi16(128);
    const __m512i middle = _mm512_set1_epi16(static_cast<short>(weights[r]));
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i centre = _mm512_loadu_si512(lines[r] + i);
        __m512i low = _mm512_add_epi16(half, _mm512_mullo_epi16(_mm512_unpacklo_epi8(centre, zero), middle));
        __m512i high = _mm512_add_epi16(half, _mm512_mullo_epi16(_mm512_unpackhi_epi8(centre, zero), middle));
        for (std::size_t k = 0; k < r; ++k) {
            const __m512i w = _mm512_set1_epi16(static_cast<short>(weights[k]));
            const __m512i a = _mm512_loadu_si512(lines[k] + i);
            const __m512i b = _mm512_loadu_si512(lines[taps - 1 - k] + i);
            const __m512i pairLow = _mm512_add_epi16(_mm512_unpacklo_epi8(a, zero), _mm512_unpacklo_epi8(b, zero));
            const __m512i pairHigh = _mm512_add_epi16(_mm512_unpackhi_epi8(a, zero), _mm512_unpackhi_epi8(b, zero));
            low = _mm512_add_epi16(low, _mm512_mullo_epi16(pairLow, w));
            high = _mm512_add_epi16(high, _mm512_mullo_epi16(pairHigh, w));
        }
        _mm512_storeu_si512(out + i, _mm512_packus_epi16(_mm512_srli_epi16(low, 8), _mm512_srli_epi16(high, 8)));
    }
    return i;
}
#endif

void weighLine(const std::vector<int>& weights, const std::uint8_t* const* lines, std::uint8_t* out, std::size_t count)
{
    const std::size_t taps = weights.size(), r = taps / 2;
    std::size_t i = 0;
#ifdef VORN_NARROW_BLUR_AVX2
    if (processorHasAvx512()) i = weighLineAvx512(weights, lines, out, count);
    if (processorHasAvx2()) i = weighLineAvx2(weights, lines, out, count, i);
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i middle = _mm_set1_epi16(static_cast<short>(weights[r]));
    for (; i + 16 <= count; i += 16) {
        const __m128i centre = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lines[r] + i));
        __m128i low = _mm_add_epi16(half, _mm_mullo_epi16(_mm_unpacklo_epi8(centre, zero), middle));
        __m128i high = _mm_add_epi16(half, _mm_mullo_epi16(_mm_unpackhi_epi8(centre, zero), middle));
        for (std::size_t k = 0; k < r; ++k) {
            const __m128i w = _mm_set1_epi16(static_cast<short>(weights[k]));
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lines[k] + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lines[taps - 1 - k] + i));
            const __m128i pairLow = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
            const __m128i pairHigh = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
            low = _mm_add_epi16(low, _mm_mullo_epi16(pairLow, w));
            high = _mm_add_epi16(high, _mm_mullo_epi16(pairHigh, w));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(_mm_srli_epi16(low, 8), _mm_srli_epi16(high, 8)));
    }
#endif
    for (; i < count; ++i) {
        unsigned sum = 128;
        for (std::size_t k = 0; k < taps; ++k) sum += static_cast<unsigned>(weights[k]) * lines[k][i];
        out[i] = static_cast<std::uint8_t>(sum >> 8);
    }
}

} // namespace

namespace {

// The blur of `image` (ARGB32 premultiplied, not empty) into `out`, `rowBytes` a row. Every channel is
// weighed alike, so the order of a pixel's bytes only has to be chosen as the rows are read: with
// `rgba` each pixel is turned into R, G, B, A in memory on the way in.
void blurRows(const QImage& image, double sigma, bool rgba, const std::function<std::uint8_t*(int)>& outRow,
              const std::function<void(int)>& written = {})
{
    const std::vector<int> weights = duziNarrowBlurWeights(sigma);
    const int radius = static_cast<int>(weights.size() / 2);
    const int w = image.width(), h = image.height();
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;

    // Across: each row with its ends repeated `radius` pixels, weighed into a row of the middle image.
    // Only the rows the pass down still needs are kept, in a ring of as many rows as the kernel has
    // taps: a whole middle image would be fresh memory the size of the picture, paid for in page faults
    // on every capture.
    const std::size_t taps = weights.size();
    std::vector<std::uint8_t> extended((static_cast<std::size_t>(w) + 2 * static_cast<std::size_t>(radius)) * 4);
    std::vector<std::uint8_t> ring(rowBytes * taps);
    std::vector<const std::uint8_t*> lines(taps);
    const auto acrossRow = [&](int y) { return ring.data() + rowBytes * (static_cast<std::size_t>(y) % taps); };
    int nextAcross = 0; // the first row not yet weighed across
    const auto weighAcross = [&](int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        auto* to = reinterpret_cast<std::uint32_t*>(extended.data());
        if (rgba) {
            // 0xAARRGGBB to R, G, B, A in memory: a loop the compiler vectorises.
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = row[x];
                to[radius + x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
            }
        } else {
            std::memcpy(to + radius, row, rowBytes);
        }
        std::fill_n(to, radius, to[radius]);
        std::fill_n(to + radius + w, radius, to[radius + w - 1]);
        for (std::size_t k = 0; k < taps; ++k) lines[k] = extended.data() + 4 * k;
        weighLine(weights, lines.data(), acrossRow(y), rowBytes);
    };
    // Down: each row from the rows above and below it, the top and bottom rows repeated. The rows it
    // reads span at most `taps` rows ending at the newest one weighed, so none has left the ring.
    for (int y = 0; y < h; ++y) {
        for (const int last = std::min(y + radius, h - 1); nextAcross <= last; ++nextAcross) weighAcross(nextAcross);
        for (std::size_t k = 0; k < taps; ++k) lines[k] = acrossRow(std::clamp(y + static_cast<int>(k) - radius, 0, h - 1));
        weighLine(weights, lines.data(), outRow(y), rowBytes);
        if (written) written(y);
    }
}

} // namespace

QImage duziNarrowBlurred(const QImage& source, double sigma)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || !(sigma > 0)) return image;
    QImage blurred(image.width(), image.height(), QImage::Format_ARGB32_Premultiplied);
    if (blurred.isNull()) return {};
    blurRows(image, sigma, false, [&](int y) { return blurred.scanLine(y); });
    return blurred;
}

bool duziNarrowBlurIntoRgba(const QImage& source, double sigma, std::uint8_t* rgba)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || !(sigma > 0) || !rgba) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * 4;
    blurRows(image, sigma, true, [&](int y) { return rgba + rowBytes * static_cast<std::size_t>(y); });
    return true;
}

bool duziNarrowBlurEachRow(const QImage& source, double sigma, const std::function<void(int, const std::uint32_t*)>& take)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || !(sigma > 0) || !take) return false;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(image.width()));
    blurRows(
        image, sigma, false, [&](int) { return reinterpret_cast<std::uint8_t*>(row.data()); },
        [&](int y) { take(y, row.data()); });
    return true;
}

} // namespace vorn
