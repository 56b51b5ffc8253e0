#pragma once

// The per-channel arithmetic of premultiplied 32-bit pixels that the compositor's loops share with the
// masked scaled draw: both must round exactly as Qt's raster engine does, so they work from one copy.

#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define VORN_PIXEL_AVX2 1
#endif

namespace vorn::pixel {

using Pixel = std::uint32_t;

// Coordinates beyond this come from a broken transform; such draws are left to Qt's own checks.
constexpr double kFarthest = 1e7;
constexpr int kLargestSide = 32767;

// Qt rounds device coordinates half away from zero; placing pixels the same way keeps edges identical.
inline int roundLikeQt(double d) { return d >= 0.0 ? static_cast<int>(d + 0.5) : static_cast<int>(d - 0.5); }

// An opacity as Qt works it: in 256ths, then as the byte that scales a span's coverage.
inline Pixel constAlphaOf(double opacity)
{
    const int intOpacity = roundLikeQt(std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0) * 256);
    return static_cast<Pixel>((255 * intOpacity) >> 8);
}

// Whether every term of a transform is a finite number within reach.
inline bool isUsable(const QTransform& t)
{
    for (const double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v) || std::abs(v) > kFarthest)
            return false;
    return true;
}

// x·a/255 on each channel, rounded (two channels at a time in the spare bits).
inline Pixel byteMul(Pixel x, Pixel a)
{
    Pixel t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    x = ((x >> 8) & 0xff00ffu) * a;
    x = (x + ((x >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return x | t;
}

// (x·(256−w) + y·w) / 256 on each channel, truncated: one step of the bilinear filter.
inline Pixel interpolate(Pixel x, Pixel y, Pixel w)
{
    const Pixel iw = 256 - w;
    const Pixel rb = (((x & 0xff00ffu) * iw + (y & 0xff00ffu) * w) >> 8) & 0xff00ffu;
    const Pixel ag = (((x >> 8) & 0xff00ffu) * iw + ((y >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return ag | rb;
}

// Each channel of `d` and `s` added, held at 255: a carry out of a byte fills that byte instead.
inline Pixel addSaturated(Pixel d, Pixel s)
{
    const Pixel rb = (d & 0xff00ffu) + (s & 0xff00ffu);
    const Pixel ag = ((d >> 8) & 0xff00ffu) + ((s >> 8) & 0xff00ffu);
    const Pixel rbHeld = (rb | (0x1000100u - ((rb >> 8) & 0x10001u))) & 0xff00ffu;
    const Pixel agHeld = (ag | (0x1000100u - ((ag >> 8) & 0x10001u))) & 0xff00ffu;
    return agHeld << 8 | rbHeld;
}

// (x·a + y·(255−a)) / 255 on each channel, rounded as byteMul rounds.
inline Pixel mix255(Pixel x, Pixel y, Pixel a)
{
    const Pixel b = 255 - a;
    Pixel t = (x & 0xff00ffu) * a + (y & 0xff00ffu) * b;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    Pixel u = ((x >> 8) & 0xff00ffu) * a + ((y >> 8) & 0xff00ffu) * b;
    u = (u + ((u >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return u | t;
}

// Where an upright scale's target pixels read its picture: each pixel's centre taken back into the
// picture in 16.16 fixed point, the two source pixels either side of it, held at `part`'s edge pixels
// past its edge, and the second one's weight in 256ths.
class ScaledSteps {
public:
    struct Pair {
        int first;
        int second;
        Pixel weight;
    };

    ScaledSteps(const QTransform& toTarget, const QRect& part) : back_(toTarget.inverted()), part_(part) {}

    // The source rows target row `y` reads; `column` is a column of the row (a scale reads the same rows
    // along it).
    Pair row(int y, int column) const
    {
        const double cx = column + 0.5, cy = y + 0.5;
        const int fy = static_cast<int>((back_.m22() * cy + back_.m12() * cx + back_.dy()) * kFixed) - kHalf;
        int y1 = fy >> 16, y2 = y1 + 1;
        hold(y1, y2, part_.top(), part_.bottom());
        return {y1, y2, weightOf(fy)};
    }

    // The source columns and weights (in both 16-bit halves) of `count` target columns from `first`,
    // stepped from the placed picture's own left edge `edge` rather than `first`: a picture drawn in
    // pieces then filters each column as one draw over them all would.
    void columns(int edge, int first, int count, int y, std::vector<std::int32_t>& left, std::vector<std::int32_t>& right,
                 std::vector<Pixel>& weight) const
    {
        const auto n = static_cast<std::size_t>(count);
        left.resize(n);
        right.resize(n);
        weight.resize(n);
        const double cx = edge + 0.5, cy = y + 0.5;
        const int fdx = static_cast<int>(back_.m11() * kFixed);
        int fx = static_cast<int>(static_cast<std::int64_t>((back_.m21() * cy + back_.m11() * cx + back_.dx()) * kFixed) - kHalf +
                                  static_cast<std::int64_t>(first - edge) * fdx);
        for (std::size_t i = 0; i < n; ++i, fx += fdx) {
            int x1 = fx >> 16, x2 = x1 + 1;
            hold(x1, x2, part_.left(), part_.right());
            left[i] = x1;
            right[i] = x2;
            const Pixel w = weightOf(fx);
            weight[i] = w | w << 16;
        }
    }

private:
    static constexpr double kFixed = 65536;
    static constexpr int kHalf = 32768;

    static void hold(int& a, int& b, int low, int high)
    {
        if (a < low)
            a = b = low;
        else if (b > high)
            a = b = high;
    }
    static Pixel weightOf(int f) { return static_cast<Pixel>((f & 0xffff) >> 8); }

    QTransform back_;
    QRect part_;
};

inline void verticalPortable(Pixel* out, const Pixel* top, const Pixel* bottom, int n, Pixel w)
{
    for (int i = 0; i < n; ++i)
        out[i] = interpolate(top[i], bottom[i], w);
}

#ifdef VORN_PIXEL_AVX2
#define VORN_PIXEL_AVX2_FN __attribute__((target("avx2")))

// Eight pixels a step, each 32-bit pixel split into its red-blue and alpha-green pairs held in the low
// bytes of 16-bit lanes (the masked and shifted halves), the way the plain loop splits them. This keeps
// the work on the multiply and add units: byte unpacking and packing would all queue on the one shuffle
// unit most processors have.
struct Lanes {
    VORN_PIXEL_AVX2_FN Lanes()
        : mask(_mm256_set1_epi32(0x00ff00ff)), half(_mm256_set1_epi16(0x80)), full(_mm256_set1_epi16(255)),
          whole(_mm256_set1_epi16(256))
    {
    }
    __m256i mask, half, full, whole;
};

// x·a/255 per 16-bit lane, rounded as the plain loop does; the result in the high byte of each lane
// (ready for the alpha-green half) before the final shift.
VORN_PIXEL_AVX2_FN inline __m256i byteMulHigh(__m256i x, __m256i a, const Lanes& l)
{
    const __m256i t = _mm256_mullo_epi16(x, a);
    return _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), l.half);
}

// byteMul of whole pixels by per-lane factors `a` (in both 16-bit halves of each pixel).
VORN_PIXEL_AVX2_FN inline __m256i byteMul8(__m256i x, __m256i a, const Lanes& l)
{
    const __m256i rb = _mm256_srli_epi16(byteMulHigh(_mm256_and_si256(x, l.mask), a, l), 8);
    const __m256i ag = _mm256_andnot_si256(l.mask, byteMulHigh(_mm256_srli_epi16(x, 8), a, l));
    return _mm256_or_si256(rb, ag);
}

// (x·a + y·b) / 255 per 16-bit lane (a + b = 255), rounded as byteMulHigh, in the high byte.
VORN_PIXEL_AVX2_FN inline __m256i mix255High(__m256i x, __m256i a, __m256i y, __m256i b, const Lanes& l)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_mullo_epi16(y, b));
    return _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), l.half);
}

// (x·(256−w) + y·w) / 256 per channel, truncated; `w` and `iw` hold each pixel's weights in both halves.
VORN_PIXEL_AVX2_FN inline __m256i interpolate8(__m256i x, __m256i y, __m256i w, __m256i iw, const Lanes& l)
{
    const __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(x, l.mask), iw),
                                        _mm256_mullo_epi16(_mm256_and_si256(y, l.mask), w));
    const __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(x, 8), iw),
                                        _mm256_mullo_epi16(_mm256_srli_epi16(y, 8), w));
    return _mm256_or_si256(_mm256_srli_epi16(rb, 8), _mm256_andnot_si256(l.mask, ag));
}

// The first `count` (below eight) of eight lanes: a row's last pixels are loaded and stored through it,
// as the masked lanes are neither read nor written.
VORN_PIXEL_AVX2_FN inline __m256i firstLanes8(int count)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// Two source rows filtered down the column into `out`, eight pixels a step.
VORN_PIXEL_AVX2_FN inline void verticalAvx2(Pixel* out, const Pixel* top, const Pixel* bottom, int n, Pixel w)
{
    const Lanes l;
    const __m256i wb = _mm256_set1_epi16(static_cast<short>(w));
    const __m256i wt = _mm256_set1_epi16(static_cast<short>(256 - w));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + i));
        const __m256i differ = _mm256_xor_si256(t, b);
        // The same pixels in both rows (a flat fill, or clear in the hole of a ring): the filter gives
        // them as they are, whatever the weight, so the arithmetic is skipped.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                            _mm256_testz_si256(differ, differ) ? t : interpolate8(t, b, wb, wt, l));
    }
    if (i < n) {
        // The last few pixels in masked lanes, nothing read or written past them.
        const __m256i lanes = firstLanes8(n - i);
        const __m256i t = _mm256_maskload_epi32(reinterpret_cast<const int*>(top + i), lanes);
        const __m256i b = _mm256_maskload_epi32(reinterpret_cast<const int*>(bottom + i), lanes);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(out + i), lanes, interpolate8(t, b, wb, wt, l));
    }
    _mm256_zeroupper();
}

#undef VORN_PIXEL_AVX2_FN
#endif

} // namespace vorn::pixel
