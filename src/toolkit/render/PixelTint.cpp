#include "toolkit/render/PixelTint.h"

#include "toolkit/render/ProcessorFeatures.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace vorn {

namespace {

// The loops below have no branches (selects, min and max) and work in 32-bit lanes, so the compiler works
// eight pixels a step where the processor has AVX2. Each step gives exactly what the whole-picture
// effects give. A tint is mostly one step alone (a seat dims, or brightens), which skips the others'
// multiplies.

// Each channel times its factor, rounded; 255 × 65536 + 32768 still fits a signed 32-bit lane.
inline std::int32_t times(std::int32_t c, std::int32_t factor) { return (c * factor + 32768) >> 16; }

inline std::uint32_t pack(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b)
{
    return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

// (step·a + 127) / 255, truncated towards zero, without a division: for 0 <= v < 65535,
// v / 255 = (v + 1 + v / 256) / 256.
inline std::int32_t brightnessAdded(std::int32_t step, std::int32_t a)
{
    const std::int32_t v = step * a + 127;
    const std::int32_t magnitude = v < 0 ? -v : v;
    const std::int32_t quotient = (magnitude + 1 + (magnitude >> 8)) >> 8;
    return v < 0 ? -quotient : quotient;
}

__attribute__((target_clones("avx2", "default"))) void multiplyRow(std::uint32_t* out, const std::uint32_t* in, int count,
                                                                  const PixelTint::Factors& m)
{
    const auto m0 = static_cast<std::int32_t>(m[0]), m1 = static_cast<std::int32_t>(m[1]), m2 = static_cast<std::int32_t>(m[2]),
               m3 = static_cast<std::int32_t>(m[3]);
    for (int x = 0; x < count; ++x) {
        const std::uint32_t p = in[x];
        out[x] = pack(times(static_cast<std::int32_t>(p >> 24), m3), times(static_cast<std::int32_t>((p >> 16) & 0xff), m0),
                      times(static_cast<std::int32_t>((p >> 8) & 0xff), m1), times(static_cast<std::int32_t>(p & 0xff), m2));
    }
}

__attribute__((target_clones("avx2", "default"))) void brightenRow(std::uint32_t* out, const std::uint32_t* in, int count, int step)
{
    for (int x = 0; x < count; ++x) {
        const std::uint32_t p = in[x];
        const auto a = static_cast<std::int32_t>(p >> 24);
        const std::int32_t add = brightnessAdded(step, a);
        const auto r = static_cast<std::int32_t>((p >> 16) & 0xff), g = static_cast<std::int32_t>((p >> 8) & 0xff),
                   b = static_cast<std::int32_t>(p & 0xff);
        out[x] = pack(a, std::min(std::max(r + add, 0), a), std::min(std::max(g + add, 0), a), std::min(std::max(b + add, 0), a));
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// brightenRow eight pixels a step in 16-bit lanes (twice the pixels of 32-bit ones), exactly: with the
// step's sign taken out, |step|·a + 127 and the division's terms stay below 65536, and the colours are
// held to 0…alpha by unsigned minimum and saturating subtraction. The alpha lane gets nothing added.
// The last few pixels go through masked lanes (nothing read or written past them): a compositor's tinted
// rows are short stretches, and their ends cost as much again in the plain loop.
// Eight pixels brightened by `step` (its magnitude in `magnitude`).
__attribute__((target("avx2"))) inline __m256i brightened8(__m256i p, int step, __m256i magnitude)
{
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    const __m256i rb = _mm256_and_si256(p, low);
    const __m256i ag = _mm256_and_si256(_mm256_srli_epi32(p, 8), low);
    const __m256i alpha = _mm256_srli_epi32(p, 24);
    const __m256i a = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
    const __m256i product = _mm256_mullo_epi16(magnitude, a);
    // Brightening adds (|s|·a + 127) / 255; darkening takes (|s|·a − 127) / 255, nothing below 127.
    const __m256i bias = _mm256_set1_epi16(127);
    const __m256i v = step > 0 ? _mm256_add_epi16(product, bias) : _mm256_subs_epu16(product, bias);
    const __m256i q = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(1)), _mm256_srli_epi16(v, 8)), 8);
    const __m256i qg = _mm256_and_si256(q, _mm256_set1_epi32(0x0000ffff));
    __m256i r, g;
    if (step > 0) {
        r = _mm256_min_epu16(_mm256_add_epi16(rb, q), a);
        g = _mm256_min_epu16(_mm256_add_epi16(ag, qg), a);
    } else {
        r = _mm256_min_epu16(_mm256_subs_epu16(rb, q), a);
        g = _mm256_min_epu16(_mm256_subs_epu16(ag, qg), a);
    }
    return _mm256_or_si256(r, _mm256_slli_epi32(g, 8));
}

// The last few pixels go through masked lanes (nothing read or written past them): the compositor tints
// short stretches of rows, whose ends cost a third as much again in the plain loop. Eight pixels the
// same as the eight before (a flat fill: most of a seat) are given the same pixels again; clear ones
// stay clear.
__attribute__((target("avx2"))) void brightenRowAvx2(std::uint32_t* out, const std::uint32_t* in, int count, int step)
{
    const __m256i magnitude = _mm256_set1_epi16(static_cast<short>(step < 0 ? -step : step));
    __m256i before = _mm256_setzero_si256(), given = before;
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
        const __m256i differ = _mm256_xor_si256(p, before);
        if (!_mm256_testz_si256(differ, differ)) {
            before = p;
            given = brightened8(p, step, magnitude);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), given);
    }
    if (x < count) {
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        _mm256_maskstore_epi32(reinterpret_cast<int*>(out + x), mask,
                               brightened8(_mm256_maskload_epi32(reinterpret_cast<const int*>(in + x), mask), step, magnitude));
    }
    _mm256_zeroupper();
}
#endif

__attribute__((target_clones("avx2", "default"))) void tintRow(std::uint32_t* out, const std::uint32_t* in, int count,
                                                              const PixelTint::Factors& first, int step,
                                                              const PixelTint::Factors& last)
{
    const auto m0 = static_cast<std::int32_t>(first[0]), m1 = static_cast<std::int32_t>(first[1]),
               m2 = static_cast<std::int32_t>(first[2]), m3 = static_cast<std::int32_t>(first[3]);
    const auto f0 = static_cast<std::int32_t>(last[0]), f1 = static_cast<std::int32_t>(last[1]),
               f2 = static_cast<std::int32_t>(last[2]), f3 = static_cast<std::int32_t>(last[3]);
    for (int x = 0; x < count; ++x) {
        const std::uint32_t p = in[x];
        const std::int32_t a = times(static_cast<std::int32_t>(p >> 24), m3);
        const std::int32_t add = brightnessAdded(step, a);
        const std::int32_t r = std::min(std::max(times(static_cast<std::int32_t>((p >> 16) & 0xff), m0) + add, 0), a);
        const std::int32_t g = std::min(std::max(times(static_cast<std::int32_t>((p >> 8) & 0xff), m1) + add, 0), a);
        const std::int32_t b = std::min(std::max(times(static_cast<std::int32_t>(p & 0xff), m2) + add, 0), a);
        out[x] = pack(times(a, f3), times(r, f0), times(g, f1), times(b, f2));
    }
}

void brighten(std::uint32_t* out, const std::uint32_t* in, int count, int step)
{
#if defined(__x86_64__) && defined(__GNUC__)
    if (processorHasAvx2()) {
        brightenRowAvx2(out, in, count, step);
        return;
    }
#endif
    brightenRow(out, in, count, step);
}

} // namespace

PixelTint::Factors PixelTint::factorsOf(double red, double green, double blue, double alpha)
{
    const auto held = [](double c) { return std::isfinite(c) ? std::clamp(c, 0.0, 1.0) : 1.0; };
    red = held(red);
    green = held(green);
    blue = held(blue);
    alpha = held(alpha);
    const auto factor = [](double f) { return static_cast<std::uint32_t>(std::lround(f * 65536)); };
    return {factor(red * alpha), factor(green * alpha), factor(blue * alpha), factor(alpha)};
}

void PixelTint::applyRow(std::uint32_t* out, const std::uint32_t* in, int count) const
{
    constexpr Factors kKeep{kOne, kOne, kOne, kOne};
    const int step = std::clamp(brightnessStep, -255, 255);
    const bool first = multiply != kKeep, last = finish != kKeep;
    if (step != 0) {
        if (first || last)
            tintRow(out, in, count, multiply, step, finish);
        else
            brighten(out, in, count, step);
        return;
    }
    if (first && last) {
        multiplyRow(out, in, count, multiply);
        multiplyRow(out, out, count, finish);
    } else if (first || last) {
        multiplyRow(out, in, count, first ? multiply : finish);
    } else if (out != in) {
        std::copy(in, in + count, out);
    }
}

} // namespace vorn
