#include "toolkit/render/RasterCompositor.h"

#include "toolkit/render/PixelArithmetic.h"
#include "toolkit/render/ProcessorFeatures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VORN_COMPOSITOR_AVX2 1
#endif

namespace vorn {

namespace {

using namespace pixel;
using Blend = RasterCompositor::Blend;

inline Pixel sourceOver(Pixel d, Pixel s, Pixel constAlpha)
{
    if (constAlpha != 255)
        s = byteMul(s, constAlpha);
    return s + byteMul(d, 255 - (s >> 24));
}

// Each colour 255 − (255 − s)·(255 − d)/255 and the alpha s + d − s·d/255, the products rounded as
// byteMul rounds: Qt's Screen, to the level (the two forms round apart by one now and then).
inline Pixel screened(Pixel d, Pixel s)
{
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const Pixel a = (s >> shift) & 0xffu, b = (d >> shift) & 0xffu;
        if (shift == 24) {
            const Pixel t = a * b;
            out |= (a + b - ((t + (t >> 8) + 0x80u) >> 8)) << shift;
        } else {
            const Pixel t = (255 - a) * (255 - b);
            out |= (255 - ((t + (t >> 8) + 0x80u) >> 8)) << shift;
        }
    }
    return out;
}

// `s` onto `d` as `B` asks. An added light at an opacity is the full sum mixed back with what was there,
// which is how Qt's Plus works its opacity (and darker where the sum is held at 255 than adding the faded
// light would be); screened light at an opacity is mixed back the same way.
template <Blend B>
inline Pixel blendPixel(Pixel d, Pixel s, Pixel constAlpha)
{
    if constexpr (B == Blend::sourceOver) {
        return sourceOver(d, s, constAlpha);
    } else {
        const Pixel full = B == Blend::plus ? addSaturated(d, s) : screened(d, s);
        return constAlpha == 255 ? full : mix255(full, d, constAlpha);
    }
}

// The columns of a source row that hold any non-zero pixel, first to last; empty when first > last.
struct Extent {
    int first = 0;
    int last = -1;
    bool known = false;
    bool empty() const { return first > last; }
};

// True when the eight pixels from `p` are all clear (four 64-bit words, which the compiler keeps in
// vector registers).
inline bool clearEight(const Pixel* p)
{
    std::uint64_t w[4];
    std::memcpy(w, p, sizeof w);
    return (w[0] | w[1] | w[2] | w[3]) == 0;
}

// The non-zero columns of `row` within [from, to]. Kept pictures are mostly clear (a rim is a thin ring,
// a glow fades out long before its box ends), and source over a clear pixel changes nothing, so only
// this stretch needs filtering and blending. Looking in from both ends, eight pixels a step, costs
// only the clear margins.
Extent nonZeroColumns(const Pixel* row, int from, int to)
{
    Extent e{from, to, true};
    while (e.first + 8 <= to + 1 && clearEight(row + e.first))
        e.first += 8;
    while (e.first <= to && row[e.first] == 0)
        ++e.first;
    if (e.first > to)
        return Extent{0, -1, true};
    while (e.last - 8 >= e.first && clearEight(row + e.last - 7))
        e.last -= 8;
    while (row[e.last] == 0)
        --e.last;
    return e;
}

// How the eight columns from a column fetch their two source pixels each, worked out once a draw. At a
// scale near one (a seat a shade smaller or larger than its picture) eight columns read eight
// neighbouring source pixels, or nine with one skipped, or seven with one read twice: those steps take
// plain loads and a blend or one permute from a fixed table, instead of working out a window of the
// row from the columns' own table every step.
namespace fetch {
constexpr std::uint8_t general = 0;  // any other: the window or the pixels one by one
constexpr std::uint8_t straight = 1; // column j reads first + j and the one after
constexpr std::uint8_t skip = 2;     // skip + p − 1 (p = 1…7): columns from p read one further along
constexpr std::uint8_t repeat = 9;   // repeat + p − 1 (p = 1…7): columns from p read one further back
} // namespace fetch

// Per-draw tables kept between draws: the renderer draws dozens of pictures a frame.
struct Scratch {
    std::vector<Pixel> row;      // one source row span, filtered vertically
    std::vector<std::int32_t> left, right; // each target column's two source columns (relative to the span)
    std::vector<Pixel> weight;   // each column's right-hand weight, 0..256, in both 16-bit halves
    // Per column: how it and the seven after it fetch their pixels (see fetch).
    std::vector<std::uint8_t> fetches;
    std::vector<std::int32_t> change; // per column: the first column from it whose next one is not one along
    std::vector<Extent> extents; // each source row's non-zero columns, found when first needed
    // Per source column of the span: the first target column whose right source column reaches it,
    // and the first whose left source column lies past it (the bisections of a row's stretch, made once).
    std::vector<std::int32_t> fromColumn, toColumn;
    std::vector<Pixel> tinted;   // one moved row's pixels, tinted
    // Tinted source rows over the whole span, clear outside the stretch last written: a scaled row reads
    // two source rows and the next target row mostly the same two, so each is tinted about once a draw.
    struct TintedRow {
        std::vector<Pixel> pixels;
        int y = -1;
        Extent written;
        std::uint64_t used = 0;
    };
    std::array<TintedRow, 2> tintedRows;
};

Scratch& scratch()
{
    thread_local Scratch kept;
    return kept;
}

// ---- the plain loops -------------------------------------------------------------------------

template <Blend B>
void blendRowPortable(Pixel* dst, const Pixel* src, int n, Pixel constAlpha)
{
    for (int i = 0; i < n; ++i)
        dst[i] = blendPixel<B>(dst[i], src[i], constAlpha);
}

template <Blend B>
void horizontalBlendPortable(Pixel* dst, const Pixel* row, const std::int32_t* left, const std::int32_t* right,
                             const Pixel* weight, const std::uint8_t* /*fetches*/, int n, int /*span*/, Pixel constAlpha)
{
    for (int i = 0; i < n; ++i) {
        const Pixel s = interpolate(row[left[i]], row[right[i]], weight[i] & 0x1ffu);
        if (s != 0)
            dst[i] = blendPixel<B>(dst[i], s, constAlpha);
    }
}

// A turned picture's source: its pixels and the part whose edge pixels are repeated past it.
struct TurnedSource {
    const uchar* bits = nullptr;
    qsizetype stride = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The four pixels around (fx, fy) in 16.16 fixed point, the part's edge repeated, weighed in 256ths
// along the row and then across.
inline Pixel turnedSample(const TurnedSource& src, int fx, int fy)
{
    const int x1 = std::clamp(fx >> 16, src.left, src.right), x2 = std::clamp((fx >> 16) + 1, src.left, src.right);
    const int y1 = std::clamp(fy >> 16, src.top, src.bottom), y2 = std::clamp((fy >> 16) + 1, src.top, src.bottom);
    const auto* r1 = reinterpret_cast<const Pixel*>(src.bits + y1 * src.stride);
    const auto* r2 = reinterpret_cast<const Pixel*>(src.bits + y2 * src.stride);
    const Pixel tl = r1[x1], tr = r1[x2], bl = r2[x1], br = r2[x2];
    if ((tl | tr | bl | br) == 0)
        return 0;
    const Pixel dx = static_cast<Pixel>((fx & 0xffff) >> 8), dy = static_cast<Pixel>((fy & 0xffff) >> 8);
    return interpolate(interpolate(tl, tr, dx), interpolate(bl, br, dx), dy);
}

template <Blend B>
void turnedRowPortable(Pixel* dst, const TurnedSource& src, int n, int fx, int fy, int fdx, int fdy, Pixel constAlpha)
{
    for (int i = 0; i < n; ++i, fx += fdx, fy += fdy) {
        const Pixel s = turnedSample(src, fx, fy);
        if (s != 0)
            dst[i] = blendPixel<B>(dst[i], s, constAlpha);
    }
}

// ---- eight pixels a step ---------------------------------------------------------------------

#ifdef VORN_COMPOSITOR_AVX2

#define VORN_AVX2 __attribute__((target("avx2")))

// `s` over `d` for eight pixels.
VORN_AVX2 inline __m256i over8(__m256i d, __m256i s, Pixel constAlpha, const Lanes& l)
{
    if (constAlpha != 255)
        s = byteMul8(s, _mm256_set1_epi16(static_cast<short>(constAlpha)), l);
    const __m256i alpha = _mm256_srli_epi32(s, 24);
    const __m256i inverse = _mm256_sub_epi16(l.full, _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16)));
    return _mm256_add_epi32(s, byteMul8(d, inverse, l));
}

// A blend's full result mixed back with the target by a constant opacity below 1, for eight pixels.
VORN_AVX2 inline __m256i mixedBack8(__m256i full, __m256i d, Pixel constAlpha, const Lanes& l)
{
    if (constAlpha == 255)
        return full;
    const __m256i a = _mm256_set1_epi16(static_cast<short>(constAlpha));
    const __m256i b = _mm256_set1_epi16(static_cast<short>(255 - constAlpha));
    const __m256i rb = _mm256_srli_epi16(mix255High(_mm256_and_si256(full, l.mask), a, _mm256_and_si256(d, l.mask), b, l), 8);
    const __m256i ag = _mm256_andnot_si256(l.mask, mix255High(_mm256_srli_epi16(full, 8), a, _mm256_srli_epi16(d, 8), b, l));
    return _mm256_or_si256(rb, ag);
}

// `s` added to `d` for eight pixels, as blendPixel adds.
VORN_AVX2 inline __m256i plus8(__m256i d, __m256i s, Pixel constAlpha, const Lanes& l)
{
    return mixedBack8(_mm256_adds_epu8(s, d), d, constAlpha, l);
}

// `s` screened onto `d` for eight pixels, as blendPixel screens: one product a channel, of the colours'
// complements and of the alphas themselves; the alpha's sum less its product is taken byte by byte
// (wrapping in between, the result fits a byte).
VORN_AVX2 inline __m256i screen8(__m256i d, __m256i s, Pixel constAlpha, const Lanes& l)
{
    const __m256i colours = _mm256_set1_epi32(0x00ffffff);
    const __m256i x = _mm256_xor_si256(s, colours), y = _mm256_xor_si256(d, colours);
    const __m256i rb = _mm256_srli_epi16(byteMulHigh(_mm256_and_si256(x, l.mask), _mm256_and_si256(y, l.mask), l), 8);
    const __m256i ag = _mm256_andnot_si256(l.mask, byteMulHigh(_mm256_srli_epi16(x, 8), _mm256_srli_epi16(y, 8), l));
    const __m256i product = _mm256_or_si256(rb, ag);
    const __m256i alpha = _mm256_andnot_si256(colours, _mm256_sub_epi8(_mm256_add_epi8(s, d), product));
    const __m256i full = _mm256_or_si256(alpha, _mm256_and_si256(_mm256_xor_si256(product, colours), colours));
    return mixedBack8(full, d, constAlpha, l);
}

template <Blend B, bool C>
VORN_AVX2 inline __m256i blend8(__m256i d, __m256i s, Pixel constAlpha, const Lanes& l)
{
    // Onto clear pixels every blend gives the source at the opacity, s·α/255 rounded as the full
    // arithmetic rounds it there: a draw into a freshly cleared picture skips that arithmetic (`C`).
    if (C && _mm256_testz_si256(d, d))
        return constAlpha == 255 ? s : byteMul8(s, _mm256_set1_epi16(static_cast<short>(constAlpha)), l);
    if constexpr (B == Blend::sourceOver)
        return over8(d, s, constAlpha, l);
    else if constexpr (B == Blend::plus)
        return plus8(d, s, constAlpha, l);
    else
        return screen8(d, s, constAlpha, l);
}

// Eight pixels blended into `dst`.
template <Blend B, bool C>
VORN_AVX2 inline void blendInto8(Pixel* dst, __m256i s, Pixel constAlpha, const Lanes& l)
{
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), blend8<B, C>(d, s, constAlpha, l));
}

// The first `count` of eight pixels blended into `dst`.
template <Blend B, bool C>
VORN_AVX2 inline void blendTail(Pixel* dst, __m256i s, __m256i mask, Pixel constAlpha, const Lanes& l)
{
    const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst), mask);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), mask, blend8<B, C>(d, s, constAlpha, l));
}

template <Blend B, bool C>
VORN_AVX2 __attribute__((always_inline)) inline void blendRowSteps(Pixel* dst, const Pixel* src, int n, Pixel constAlpha)
{
    const Lanes l;
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_testz_si256(s, s))
            continue; // clear: the target stays
        if (B == Blend::sourceOver && constAlpha == 255 && _mm256_testc_si256(s, opaque)) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        blendInto8<B, C>(dst + i, s, constAlpha, l);
    }
    if (i < n) {
        const __m256i mask = firstLanes8(n - i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
        if (!_mm256_testz_si256(s, s))
            blendTail<B, C>(dst + i, s, mask, constAlpha, l);
    }
    _mm256_zeroupper(); // the caller's plain SSE code would pay for dirty upper halves
}

// Most draws are at full opacity: a copy of the steps with the opacity known to be whole drops its
// tests and the fading arithmetic from every step, the same pixels.
template <Blend B, bool C>
VORN_AVX2 void blendRowAvx2(Pixel* dst, const Pixel* src, int n, Pixel constAlpha)
{
    if (constAlpha == 255)
        blendRowSteps<B, C>(dst, src, n, 255);
    else
        blendRowSteps<B, C>(dst, src, n, constAlpha);
}

// Filters eight pixels from their left and right source pixels and blends them into `dst`.
template <Blend B, bool C>
VORN_AVX2 inline void filterBlend8(Pixel* dst, __m256i a, __m256i b, const Pixel* weight, Pixel constAlpha, const Lanes& l)
{
    __m256i s;
    const __m256i differ = _mm256_xor_si256(a, b);
    if (_mm256_testz_si256(differ, differ)) {
        // The same pixels on both sides (a flat fill, most of a seat): the filter gives them as they are.
        if (_mm256_testz_si256(a, a))
            return; // clear on both sides: the target stays
        s = a;
    } else {
        const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight));
        s = interpolate8(a, b, w, _mm256_sub_epi16(l.whole, w), l);
    }
    // Opaque where both sides are opaque: the filtered pixels replace the target's.
    if (B == Blend::sourceOver && constAlpha == 255 &&
        _mm256_testc_si256(_mm256_and_si256(a, b), _mm256_set1_epi32(static_cast<int>(0xff000000u)))) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), s);
        return;
    }
    blendInto8<B, C>(dst, s, constAlpha, l);
}

// Lanes p to 7 set, for p = 0…7: the columns of a step from its skip on.
alignas(32) constexpr std::int32_t kFromLane[8][8] = {
    {-1, -1, -1, -1, -1, -1, -1, -1}, {0, -1, -1, -1, -1, -1, -1, -1}, {0, 0, -1, -1, -1, -1, -1, -1},
    {0, 0, 0, -1, -1, -1, -1, -1},     {0, 0, 0, 0, -1, -1, -1, -1},    {0, 0, 0, 0, 0, -1, -1, -1},
    {0, 0, 0, 0, 0, 0, -1, -1},       {0, 0, 0, 0, 0, 0, 0, -1},
};
// Lane j reads pixel j, less one from lane p on, for p = 0…7: a step whose column p reads its pixel again.
alignas(32) constexpr std::int32_t kRepeatedAt[8][8] = {
    {0, 1, 2, 3, 4, 5, 6, 7}, {0, 0, 1, 2, 3, 4, 5, 6}, {0, 1, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 2, 3, 4, 5, 6},
    {0, 1, 2, 3, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 5, 6}, {0, 1, 2, 3, 4, 5, 6, 6},
};

// Each column's two source pixels come by plain loads where the step's columns read neighbouring
// pixels with at most one skipped or read twice (fetches), elsewhere from the row span by lane permutes
// where the eight columns of a step read at most sixteen neighbouring source pixels (any scale above
// about half); gathers are slow on many processors. Elsewhere (the last columns of a span) they are
// fetched one by one.
template <Blend B, bool C>
VORN_AVX2 __attribute__((always_inline)) inline void horizontalBlendSteps(Pixel* dst, const Pixel* row, const std::int32_t* left,
                                                                 const std::int32_t* right, const Pixel* weight,
                                                                 const std::uint8_t* fetches, int n, int span, Pixel constAlpha)
{
    const Lanes l;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i a, b;
        const unsigned how = fetches[i];
        // One blend after the fetches, not one per kind of fetch: the copies would each hold the blend's
        // constants in registers of their own, and some reload them every step.
        if (how == fetch::straight) {
            // Eight neighbouring source pixels and the eight after them: two loads, no permutes.
            a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + left[i]));
            b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + left[i] + 1));
        } else if (how - fetch::skip < 7u) {
            // Nine neighbouring pixels, one skipped: the columns from the skip on read one further along.
            const Pixel* at = row + left[i];
            const __m256i from = _mm256_load_si256(reinterpret_cast<const __m256i*>(kFromLane[how - fetch::skip + 1]));
            const __m256i p1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
            a = _mm256_blendv_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), p1, from);
            b = _mm256_blendv_epi8(p1, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 2)), from);
        } else if (how - fetch::repeat < 7u) {
            // Seven neighbouring pixels and the one after, one read twice: one load, one permute a side.
            const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + left[i]));
            const __m256i at = _mm256_load_si256(reinterpret_cast<const __m256i*>(kRepeatedAt[how - fetch::repeat + 1]));
            a = _mm256_permutevar8x32_epi32(p, at);
            b = _mm256_permutevar8x32_epi32(p, _mm256_add_epi32(at, _mm256_set1_epi32(1)));
        } else {
            const int first = std::min(left[i], left[i + 7]);
            const int last = std::max(right[i], right[i + 7]);
            if (last - first < 8 && first + 8 <= span) {
                const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first));
                const __m256i base = _mm256_set1_epi32(first);
                a = _mm256_permutevar8x32_epi32(lo, _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(left + i)), base));
                b = _mm256_permutevar8x32_epi32(lo, _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(right + i)), base));
            } else if (last - first < 16 && first + 16 <= span) {
                const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first));
                const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first + 8));
                const __m256i base = _mm256_set1_epi32(first);
                const __m256i eight = _mm256_set1_epi32(8), seven = _mm256_set1_epi32(7);
                const __m256i kl = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(left + i)), base);
                const __m256i kr = _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(right + i)), base);
                a = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(lo, kl), _mm256_permutevar8x32_epi32(hi, _mm256_sub_epi32(kl, eight)),
                                       _mm256_cmpgt_epi32(kl, seven));
                b = _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(lo, kr), _mm256_permutevar8x32_epi32(hi, _mm256_sub_epi32(kr, eight)),
                                       _mm256_cmpgt_epi32(kr, seven));
            } else {
                alignas(32) Pixel as[8], bs[8];
                for (int j = 0; j < 8; ++j) {
                    as[j] = row[left[i + j]];
                    bs[j] = row[right[i + j]];
                }
                a = _mm256_load_si256(reinterpret_cast<const __m256i*>(as));
                b = _mm256_load_si256(reinterpret_cast<const __m256i*>(bs));
            }
        }
        filterBlend8<B, C>(dst + i, a, b, weight + i, constAlpha, l);
    }
    if (i < n) {
        // The last few columns: their lanes only (masked loads read nothing past the tables' ends), from
        // the row span by one permute where they read at most eight neighbouring pixels, as a full step.
        const int count = n - i;
        const __m256i lanes = firstLanes8(count);
        const int first = std::min(left[i], left[i + count - 1]);
        const int last = std::max(right[i], right[i + count - 1]);
        __m256i a, b;
        if (last - first < 8 && first + 8 <= span) {
            const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + first));
            const __m256i base = _mm256_set1_epi32(first);
            const __m256i kl = _mm256_maskload_epi32(reinterpret_cast<const int*>(left + i), lanes);
            const __m256i kr = _mm256_maskload_epi32(reinterpret_cast<const int*>(right + i), lanes);
            // Lanes past the last column are cleared, as if their pixels were clear.
            a = _mm256_and_si256(_mm256_permutevar8x32_epi32(lo, _mm256_sub_epi32(kl, base)), lanes);
            b = _mm256_and_si256(_mm256_permutevar8x32_epi32(lo, _mm256_sub_epi32(kr, base)), lanes);
        } else {
            alignas(32) Pixel as[8] = {}, bs[8] = {};
            for (int j = 0; j < count; ++j) {
                as[j] = row[left[i + j]];
                bs[j] = row[right[i + j]];
            }
            a = _mm256_load_si256(reinterpret_cast<const __m256i*>(as));
            b = _mm256_load_si256(reinterpret_cast<const __m256i*>(bs));
        }
        const __m256i any = _mm256_or_si256(a, b);
        if (!_mm256_testz_si256(any, any)) {
            const __m256i w = _mm256_maskload_epi32(reinterpret_cast<const int*>(weight + i), lanes);
            blendTail<B, C>(dst + i, interpolate8(a, b, w, _mm256_sub_epi16(l.whole, w), l), lanes, constAlpha, l);
        }
    }
    _mm256_zeroupper();
}

// As blendRowAvx2: a copy of the steps for full opacity, the same pixels.
template <Blend B, bool C>
VORN_AVX2 void horizontalBlendAvx2(Pixel* dst, const Pixel* row, const std::int32_t* left, const std::int32_t* right,
                                   const Pixel* weight, const std::uint8_t* fetches, int n, int span, Pixel constAlpha)
{
    if (constAlpha == 255)
        horizontalBlendSteps<B, C>(dst, row, left, right, weight, fetches, n, span, 255);
    else
        horizontalBlendSteps<B, C>(dst, row, left, right, weight, fetches, n, span, constAlpha);
}

// Eight turned pixels a step: each lane walks its own source position, its two pairs of pixels fetched.
template <Blend B, bool C>
VORN_AVX2 void turnedRowAvx2(Pixel* dst, const TurnedSource& src, int n, int fx, int fy, int fdx, int fdy, Pixel constAlpha)
{
    if (src.right <= src.left) {
        turnedRowPortable<B>(dst, src, n, fx, fy, fdx, fdy, constAlpha); // a single column has no pairs
        return;
    }
    const Lanes l;
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i left = _mm256_set1_epi32(src.left), lastPair = _mm256_set1_epi32(src.right - 1);
    const __m256i whole = _mm256_set1_epi32(256);
    const __m256i split = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i top = _mm256_set1_epi32(src.top), bottom = _mm256_set1_epi32(src.bottom);
    const __m256i stride = _mm256_set1_epi32(static_cast<int>(src.stride / 4));
    const __m256i low = _mm256_set1_epi32(0xffff);
    __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(fx), _mm256_mullo_epi32(steps, _mm256_set1_epi32(fdx)));
    __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(fy), _mm256_mullo_epi32(steps, _mm256_set1_epi32(fdy)));
    const __m256i stepX = _mm256_set1_epi32(static_cast<int>(static_cast<unsigned>(fdx) * 8u));
    const __m256i stepY = _mm256_set1_epi32(static_cast<int>(static_cast<unsigned>(fdy) * 8u));
    for (int i = 0; i < n; i += 8, vx = _mm256_add_epi32(vx, stepX), vy = _mm256_add_epi32(vy, stepY)) {
        const int count = std::min(8, n - i);
        const __m256i lanes = firstLanes8(count);
        const __m256i ix = _mm256_srai_epi32(vx, 16), iy = _mm256_srai_epi32(vy, 16);
        // Each row's two pixels are fetched as one pair from a column kept inside the part; where the
        // filter repeats the edge, the weight picks the one pixel it repeats.
        const __m256i x1 = _mm256_min_epi32(_mm256_max_epi32(ix, left), lastPair);
        const __m256i r1 = _mm256_mullo_epi32(_mm256_min_epi32(_mm256_max_epi32(iy, top), bottom), stride);
        const __m256i r2 = _mm256_mullo_epi32(_mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(iy, one), top), bottom), stride);
        const __m256i at1 = _mm256_add_epi32(r1, x1), at2 = _mm256_add_epi32(r2, x1);
        // Fetched one pair at a time: many processors run gathers as slow microcode.
        alignas(32) std::int32_t at[16];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), at1);
        _mm256_store_si256(reinterpret_cast<__m256i*>(at + 8), at2);
        const Pixel* const pixels = reinterpret_cast<const Pixel*>(src.bits);
        // Lanes past the row's end fetch too: their positions are clamped into the part like any other,
        // and what they give is never stored (the last step stores through its lanes' mask).
        const auto pairAt = [pixels](const std::int32_t* where, int k) -> long long {
            long long pair;
            std::memcpy(&pair, pixels + where[k], sizeof pair);
            return pair;
        };
        const __m256i top0 = _mm256_set_epi64x(pairAt(at, 3), pairAt(at, 2), pairAt(at, 1), pairAt(at, 0));
        const __m256i top1 = _mm256_set_epi64x(pairAt(at, 7), pairAt(at, 6), pairAt(at, 5), pairAt(at, 4));
        const __m256i bottom0 = _mm256_set_epi64x(pairAt(at + 8, 3), pairAt(at + 8, 2), pairAt(at + 8, 1), pairAt(at + 8, 0));
        const __m256i bottom1 = _mm256_set_epi64x(pairAt(at + 8, 7), pairAt(at + 8, 6), pairAt(at + 8, 5), pairAt(at + 8, 4));
        const __m256i anyPair = _mm256_or_si256(_mm256_or_si256(top0, top1), _mm256_or_si256(bottom0, bottom1));
        if (_mm256_testz_si256(anyPair, anyPair))
            continue; // clear all round: the target stays
        // [left pixels of four, right pixels of four] from each half, then the halves joined.
        const __m256i a0 = _mm256_permutevar8x32_epi32(top0, split), a1 = _mm256_permutevar8x32_epi32(top1, split);
        const __m256i b0 = _mm256_permutevar8x32_epi32(bottom0, split), b1 = _mm256_permutevar8x32_epi32(bottom1, split);
        const __m256i tl = _mm256_permute2x128_si256(a0, a1, 0x20), tr = _mm256_permute2x128_si256(a0, a1, 0x31);
        const __m256i bl = _mm256_permute2x128_si256(b0, b1, 0x20), br = _mm256_permute2x128_si256(b0, b1, 0x31);
        __m256i dx = _mm256_srli_epi32(_mm256_and_si256(vx, low), 8);
        // Before the part's first column the left pixel is repeated (weight 0), from its last the right.
        dx = _mm256_andnot_si256(_mm256_cmpgt_epi32(left, ix), dx);
        dx = _mm256_blendv_epi8(dx, whole, _mm256_cmpgt_epi32(ix, lastPair));
        __m256i dy = _mm256_srli_epi32(_mm256_and_si256(vy, low), 8);
        dx = _mm256_or_si256(dx, _mm256_slli_epi32(dx, 16));
        dy = _mm256_or_si256(dy, _mm256_slli_epi32(dy, 16));
        const __m256i idx = _mm256_sub_epi16(l.whole, dx);
        const __m256i s = interpolate8(interpolate8(tl, tr, dx, idx, l), interpolate8(bl, br, dx, idx, l), dy,
                                       _mm256_sub_epi16(l.whole, dy), l);
        if (count == 8)
            blendInto8<B, C>(dst + i, s, constAlpha, l);
        else
            blendTail<B, C>(dst + i, s, lanes, constAlpha, l);
    }
    _mm256_zeroupper();
}

#undef VORN_AVX2

// ---- sixteen pixels a step -------------------------------------------------------------------
// The same arithmetic in 512-bit registers; row ends are handled by masked loads and stores.

#define VORN_AVX512 __attribute__((target("avx512f,avx512bw")))

struct Lanes16 {
    VORN_AVX512 Lanes16()
        : mask(_mm512_set1_epi32(0x00ff00ff)), half(_mm512_set1_epi16(0x80)), full(_mm512_set1_epi16(255)),
          whole(_mm512_set1_epi16(256)), opaque(_mm512_set1_epi32(static_cast<int>(0xff000000u)))
    {
    }
    __m512i mask, half, full, whole, opaque;
};

VORN_AVX512 inline __mmask16 firstLanes(int count)
{
    return count >= 16 ? __mmask16(0xffff) : count <= 0 ? __mmask16(0) : static_cast<__mmask16>((1u << count) - 1);
}

VORN_AVX512 inline __m512i byteMulHigh16(__m512i x, __m512i a, const Lanes16& l)
{
    const __m512i t = _mm512_mullo_epi16(x, a);
    return _mm512_add_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), l.half);
}

VORN_AVX512 inline __m512i byteMul16px(__m512i x, __m512i a, const Lanes16& l)
{
    const __m512i rb = _mm512_srli_epi16(byteMulHigh16(_mm512_and_si512(x, l.mask), a, l), 8);
    const __m512i ag = _mm512_andnot_si512(l.mask, byteMulHigh16(_mm512_srli_epi16(x, 8), a, l));
    return _mm512_or_si512(rb, ag);
}

VORN_AVX512 inline __m512i sourceOver16(__m512i s, __m512i d, Pixel constAlpha, const Lanes16& l)
{
    if (constAlpha != 255)
        s = byteMul16px(s, _mm512_set1_epi16(static_cast<short>(constAlpha)), l);
    const __m512i alpha = _mm512_srli_epi32(s, 24);
    const __m512i inverse = _mm512_sub_epi16(l.full, _mm512_or_si512(alpha, _mm512_slli_epi32(alpha, 16)));
    return _mm512_add_epi32(s, byteMul16px(d, inverse, l));
}

VORN_AVX512 inline __m512i mix255High16(__m512i x, __m512i a, __m512i y, __m512i b, const Lanes16& l)
{
    const __m512i t = _mm512_add_epi16(_mm512_mullo_epi16(x, a), _mm512_mullo_epi16(y, b));
    return _mm512_add_epi16(_mm512_add_epi16(t, _mm512_srli_epi16(t, 8)), l.half);
}

// A blend's full result mixed back with the target by a constant opacity below 1, for sixteen pixels.
VORN_AVX512 inline __m512i mixedBack16(__m512i full, __m512i d, Pixel constAlpha, const Lanes16& l)
{
    if (constAlpha == 255)
        return full;
    const __m512i a = _mm512_set1_epi16(static_cast<short>(constAlpha));
    const __m512i b = _mm512_set1_epi16(static_cast<short>(255 - constAlpha));
    const __m512i rb = _mm512_srli_epi16(mix255High16(_mm512_and_si512(full, l.mask), a, _mm512_and_si512(d, l.mask), b, l), 8);
    const __m512i ag = _mm512_andnot_si512(l.mask, mix255High16(_mm512_srli_epi16(full, 8), a, _mm512_srli_epi16(d, 8), b, l));
    return _mm512_or_si512(rb, ag);
}

// `s` added to `d` for sixteen pixels, as blendPixel adds.
VORN_AVX512 inline __m512i plus16(__m512i s, __m512i d, Pixel constAlpha, const Lanes16& l)
{
    return mixedBack16(_mm512_adds_epu8(s, d), d, constAlpha, l);
}

// `s` screened onto `d` for sixteen pixels, as screen8 does.
VORN_AVX512 inline __m512i screen16(__m512i s, __m512i d, Pixel constAlpha, const Lanes16& l)
{
    const __m512i colours = _mm512_set1_epi32(0x00ffffff);
    const __m512i x = _mm512_xor_si512(s, colours), y = _mm512_xor_si512(d, colours);
    const __m512i rb = _mm512_srli_epi16(byteMulHigh16(_mm512_and_si512(x, l.mask), _mm512_and_si512(y, l.mask), l), 8);
    const __m512i ag = _mm512_andnot_si512(l.mask, byteMulHigh16(_mm512_srli_epi16(x, 8), _mm512_srli_epi16(y, 8), l));
    const __m512i product = _mm512_or_si512(rb, ag);
    const __m512i alpha = _mm512_andnot_si512(colours, _mm512_sub_epi8(_mm512_add_epi8(s, d), product));
    const __m512i full = _mm512_or_si512(alpha, _mm512_and_si512(_mm512_xor_si512(product, colours), colours));
    return mixedBack16(full, d, constAlpha, l);
}

template <Blend B, bool C>
VORN_AVX512 inline __m512i blend16(__m512i s, __m512i d, Pixel constAlpha, const Lanes16& l)
{
    // Onto clear pixels, the source at the opacity, as blend8 gives it.
    if (C && _mm512_test_epi32_mask(d, d) == 0)
        return constAlpha == 255 ? s : byteMul16px(s, _mm512_set1_epi16(static_cast<short>(constAlpha)), l);
    if constexpr (B == Blend::sourceOver)
        return sourceOver16(s, d, constAlpha, l);
    else if constexpr (B == Blend::plus)
        return plus16(s, d, constAlpha, l);
    else
        return screen16(s, d, constAlpha, l);
}

VORN_AVX512 inline __m512i interpolate16(__m512i x, __m512i y, __m512i w, __m512i iw, const Lanes16& l)
{
    const __m512i rb = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(x, l.mask), iw),
                                        _mm512_mullo_epi16(_mm512_and_si512(y, l.mask), w));
    const __m512i ag = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(x, 8), iw),
                                        _mm512_mullo_epi16(_mm512_srli_epi16(y, 8), w));
    return _mm512_or_si512(_mm512_srli_epi16(rb, 8), _mm512_andnot_si512(l.mask, ag));
}

template <Blend B, bool C>
VORN_AVX512 void blendRowAvx512(Pixel* dst, const Pixel* src, int n, Pixel constAlpha)
{
    const Lanes16 l;
    for (int i = 0; i < n; i += 16) {
        const __mmask16 m = firstLanes(n - i);
        const __m512i s = _mm512_maskz_loadu_epi32(m, src + i);
        if (_mm512_test_epi32_mask(s, s) == 0)
            continue; // clear: the target stays
        if (B == Blend::sourceOver && constAlpha == 255 &&
            _mm512_cmpeq_epi32_mask(_mm512_and_si512(s, l.opaque), l.opaque) == __mmask16(0xffff)) {
            _mm512_mask_storeu_epi32(dst + i, m, s);
            continue;
        }
        const __m512i d = _mm512_maskz_loadu_epi32(m, dst + i);
        _mm512_mask_storeu_epi32(dst + i, m, blend16<B, C>(s, d, constAlpha, l));
    }
    _mm256_zeroupper();
}

VORN_AVX512 void verticalAvx512(Pixel* out, const Pixel* top, const Pixel* bottom, int n, Pixel w)
{
    const Lanes16 l;
    const __m512i wb = _mm512_set1_epi16(static_cast<short>(w));
    const __m512i wt = _mm512_set1_epi16(static_cast<short>(256 - w));
    for (int i = 0; i < n; i += 16) {
        const __mmask16 m = firstLanes(n - i);
        const __m512i t = _mm512_maskz_loadu_epi32(m, top + i);
        const __m512i b = _mm512_maskz_loadu_epi32(m, bottom + i);
        const __m512i any = _mm512_or_si512(t, b);
        _mm512_mask_storeu_epi32(out + i, m, _mm512_test_epi32_mask(any, any) == 0 ? any : interpolate16(t, b, wb, wt, l));
    }
    _mm256_zeroupper();
}

// Sixteen columns read at most thirty-two neighbouring source pixels at any scale of half or more, so one
// two-register permute fetches each side.
template <Blend B, bool C>
VORN_AVX512 void horizontalBlendAvx512(Pixel* dst, const Pixel* row, const std::int32_t* left, const std::int32_t* right,
                                       const Pixel* weight, const std::uint8_t* /*fetches*/, int n, int span, Pixel constAlpha)
{
    const Lanes16 l;
    for (int i = 0; i < n; i += 16) {
        const int count = std::min(16, n - i);
        const __mmask16 m = firstLanes(count);
        const int first = std::min(left[i], left[i + count - 1]);
        const int last = std::max(right[i], right[i + count - 1]);
        const __m512i kl = _mm512_maskz_loadu_epi32(m, left + i);
        const __m512i kr = _mm512_maskz_loadu_epi32(m, right + i);
        __m512i a, b;
        if (last - first < 32) {
            const int valid = span - first;
            const __m512i lo = _mm512_maskz_loadu_epi32(firstLanes(valid), row + first);
            const __m512i hi = _mm512_maskz_loadu_epi32(firstLanes(valid - 16), row + first + 16);
            const __m512i base = _mm512_set1_epi32(first);
            a = _mm512_permutex2var_epi32(lo, _mm512_sub_epi32(kl, base), hi);
            b = _mm512_permutex2var_epi32(lo, _mm512_sub_epi32(kr, base), hi);
        } else {
            a = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), m, kl, row, 4);
            b = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), m, kr, row, 4);
        }
        const __m512i any = _mm512_or_si512(a, b);
        if ((_mm512_test_epi32_mask(any, any) & m) == 0)
            continue; // clear on both sides: the target stays
        const __m512i w = _mm512_maskz_loadu_epi32(m, weight + i);
        const __m512i s = interpolate16(a, b, w, _mm512_sub_epi16(l.whole, w), l);
        if (B == Blend::sourceOver && constAlpha == 255 &&
            (_mm512_cmpeq_epi32_mask(_mm512_and_si512(_mm512_and_si512(a, b), l.opaque), l.opaque) & m) == m) {
            _mm512_mask_storeu_epi32(dst + i, m, s); // opaque on both sides: replaces the target
            continue;
        }
        const __m512i d = _mm512_maskz_loadu_epi32(m, dst + i);
        _mm512_mask_storeu_epi32(dst + i, m, blend16<B, C>(s, d, constAlpha, l));
    }
    _mm256_zeroupper();
}

#undef VORN_AVX512

#endif

struct Kernels {
    void (*blendRow)(Pixel*, const Pixel*, int, Pixel);
    void (*vertical)(Pixel*, const Pixel*, const Pixel*, int, Pixel);
    void (*horizontalBlend)(Pixel*, const Pixel*, const std::int32_t*, const std::int32_t*, const Pixel*, const std::uint8_t*, int,
                            int, Pixel);
    void (*turnedRow)(Pixel*, const TurnedSource&, int, int, int, int, int, Pixel);
};

template <Blend B, bool C>
Kernels kernelsBlending(RasterCompositor::Kernel kernel)
{
#ifdef VORN_COMPOSITOR_AVX2
    using Kernel = RasterCompositor::Kernel;
    // Sixteen wide only when asked for: a frame's draws are short bursts some milliseconds apart, and
    // each burst of 512-bit work pays the processor's slower start of those units (and, on many, a
    // lower clock). Measured over the ring's warm frames, the eight-wide kernels cost 11-15% less CPU a
    // frame with the display's idle time between frames, and no more when frames run back to back.
    if (kernel == Kernel::sixteenWide && processorHasAvx512())
        return {blendRowAvx512<B, C>, verticalAvx512, horizontalBlendAvx512<B, C>, turnedRowAvx2<B, C>};
    if ((kernel == Kernel::automatic || kernel == Kernel::eightWide) && processorHasAvx2())
        return {blendRowAvx2<B, C>, verticalAvx2, horizontalBlendAvx2<B, C>, turnedRowAvx2<B, C>};
#endif
    (void)kernel;
    return {blendRowPortable<B>, verticalPortable, horizontalBlendPortable<B>, turnedRowPortable<B>};
}

template <Blend B>
Kernels kernelsBlending(RasterCompositor::Kernel kernel, bool ontoClear)
{
    return ontoClear ? kernelsBlending<B, true>(kernel) : kernelsBlending<B, false>(kernel);
}

Kernels kernels(RasterCompositor::Kernel kernel, Blend blend, bool ontoClear)
{
    switch (blend) {
    case Blend::plus:
        return kernelsBlending<Blend::plus>(kernel, ontoClear);
    case Blend::screen:
        return kernelsBlending<Blend::screen>(kernel, ontoClear);
    case Blend::sourceOver:
        break;
    }
    return kernelsBlending<Blend::sourceOver>(kernel, ontoClear);
}

// Whether `area` of `target` looks clear, from a grid of pixels across it all clear: a picture drawn into
// a freshly cleared scratch picture (an offscreen group's first draw, a chrome light's scaled-up arcs)
// then takes the kernels that write the source straight onto clear steps. Over drawn pixels that test
// costs a little on every step (3% of the ring's warm frame, whose glows reach past the ring into clear
// pixels, when half the grid was enough), so any drawn pixel keeps the plain blend. Either gives the
// same pixels.
bool looksClear(const QImage& target, const QRect& area)
{
    if (area.isEmpty())
        return false;
    constexpr int kAcross = 5;
    int clear = 0;
    for (int j = 0; j < kAcross; ++j) {
        const int y = area.top() + static_cast<int>(static_cast<qint64>(area.height() - 1) * j / (kAcross - 1));
        const auto* row = reinterpret_cast<const Pixel*>(target.constScanLine(y));
        for (int i = 0; i < kAcross; ++i)
            clear += row[area.left() + static_cast<int>(static_cast<qint64>(area.width() - 1) * i / (kAcross - 1))] == 0;
    }
    return clear == kAcross * kAcross;
}

// A picture's rows without a call into Qt per row.
struct SourceRows {
    explicit SourceRows(const QImage& image) : bits(image.constBits()), stride(image.bytesPerLine()) {}
    const Pixel* operator()(int y) const { return reinterpret_cast<const Pixel*>(bits + y * stride); }
    const uchar* bits;
    qsizetype stride;
};

// A placement that only moves: the picture lands at whole pixels, its offset rounded.
void drawMoved(QImage& target, std::span<const QRect> clips, const QImage& image, const QRect& part,
               const QTransform& toTarget, Pixel constAlpha, const Kernels& k, const RasterCompositor::Rows* rows,
               const PixelTint* tint)
{
    const int dx = roundLikeQt(toTarget.dx()), dy = roundLikeQt(toTarget.dy());
    const QRect placed = part.translated(dx, dy);
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    const SourceRows sourceRows(image);
    std::vector<Pixel>& tinted = scratch().tinted;
    for (const QRect& clip : clips) {
        const QRect area = placed.intersected(clip);
        if (area.isEmpty())
            continue;
        // Clear blocks are skipped by the row kernels themselves as cheaply as a search for them would be;
        // a kept picture's known stretches spare even reading its clear margins.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            int from = area.left() - dx, to = area.right() - dx;
            if (rows) {
                from = std::max(from, rows->first[static_cast<std::size_t>(y - dy)]);
                to = std::min(to, rows->last[static_cast<std::size_t>(y - dy)]);
                if (from > to)
                    continue;
            }
            auto* dst = reinterpret_cast<Pixel*>(bits + y * stride) + (from + dx);
            const Pixel* src = sourceRows(y - dy) + from;
            if (tint) {
                if (tinted.size() < static_cast<std::size_t>(to - from + 1))
                    tinted.resize(static_cast<std::size_t>(to - from + 1));
                tint->applyRow(tinted.data(), src, to - from + 1);
                src = tinted.data();
            }
            k.blendRow(dst, src, to - from + 1, constAlpha);
        }
    }
}

// A placement that scales: each target pixel's centre is taken back into the picture and filtered
// from its four nearest pixels in 16.16 fixed point, the picture's edge pixels repeated past `part`.
// Rows are filtered vertically over the span they need first, so the costly per-column work reads one row.
// `origin` is the target pixel `target`'s first pixel stands for: a picture resampled on its own holds
// just the placed part's pixels, at the positions the draw onto the whole target works them for.
void drawScaled(QImage& target, std::span<const QRect> clips, const QImage& image, const QRect& part,
                const QTransform& toTarget, Pixel constAlpha, const Kernels& k, const RasterCompositor::Rows* rows,
                const PixelTint* tint, QPoint origin = QPoint())
{
    const QRectF placed = toTarget.mapRect(QRectF(part));
    const QRect unclipped(QPoint(roundLikeQt(placed.left()), roundLikeQt(placed.top())),
                          QPoint(roundLikeQt(placed.right()) - 1, roundLikeQt(placed.bottom()) - 1));
    // The column tables, the row stretches and the tinted rows serve every clip rectangle: they are
    // worked out once over the columns the rectangles span together.
    QRect columns;
    for (const QRect& clip : clips)
        columns |= unclipped.intersected(clip);
    if (columns.isEmpty())
        return;
    const QRect area = columns;
    const ScaledSteps steps(toTarget, part);
    Scratch& s = scratch();
    const int n = area.width();
    steps.columns(unclipped.left(), area.left(), n, area.top(), s.left, s.right, s.weight);
    const int spanLeft = std::min(s.left.front(), s.left.back());
    const int spanRight = std::max(s.right.front(), s.right.back());
    const int span = spanRight - spanLeft + 1;
    for (int i = 0; i < n; ++i) {
        s.left[static_cast<std::size_t>(i)] -= spanLeft;
        s.right[static_cast<std::size_t>(i)] -= spanLeft;
    }
    s.fetches.assign(static_cast<std::size_t>(n), fetch::general);
    s.change.resize(static_cast<std::size_t>(n));
    if (n > 0)
        s.change[static_cast<std::size_t>(n - 1)] = n - 1;
    for (int i = n - 2; i >= 0; --i) {
        const auto at = static_cast<std::size_t>(i);
        s.change[at] = s.left[at + 1] - s.left[at] == 1 ? s.change[at + 1] : i;
    }
    for (int i = 0; i + 7 < n; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The clamped columns at the edges (left = right) come first or last, so between two unclamped
        // ends every column is unclamped. Eight columns that advance through the source by at most a
        // pixel (or at least one) a column and are eight (or six) apart skip (or repeat) exactly one pixel.
        if (s.right[at] - s.left[at] != 1 || s.right[at + 7] - s.left[at + 7] != 1)
            continue;
        const int apart = s.left[at + 7] - s.left[at];
        const int p = s.change[at] - i + 1; // the first column that does not read one along
        if (apart == 7)
            s.fetches[at] = fetch::straight;
        else if (apart == 8 && p <= 7)
            s.fetches[at] = static_cast<std::uint8_t>(fetch::skip + p - 1);
        else if (apart == 6 && p <= 7)
            s.fetches[at] = static_cast<std::uint8_t>(fetch::repeat + p - 1);
    }
    s.row.resize(static_cast<std::size_t>(span));
    s.extents.assign(static_cast<std::size_t>(part.height()), Extent{});
    const SourceRows sourceRows(image);
    const auto extentOf = [&](int y) {
        Extent& e = s.extents[static_cast<std::size_t>(y - part.top())];
        if (!e.known && rows) {
            const int first = std::max(0, rows->first[static_cast<std::size_t>(y)] - spanLeft);
            const int last = std::min(span - 1, rows->last[static_cast<std::size_t>(y)] - spanLeft);
            e = first <= last ? Extent{first, last, true} : Extent{0, -1, true};
        } else if (!e.known) {
            e = nonZeroColumns(sourceRows(y) + spanLeft, 0, span - 1);
        }
        return e;
    };
    // A tinted draw reads its source rows through two tinted ones.
    std::uint64_t uses = 0;
    if (tint)
        for (Scratch::TintedRow& t : s.tintedRows) {
            t.pixels.assign(static_cast<std::size_t>(span), 0);
            t.y = -1;
            t.written = Extent{0, -1, true};
            t.used = 0;
        }
    const auto sourceRow = [&](int y) -> const Pixel* {
        if (!tint)
            return sourceRows(y) + spanLeft;
        Scratch::TintedRow* slot = &s.tintedRows[0];
        for (Scratch::TintedRow& t : s.tintedRows) {
            if (t.y == y) {
                t.used = ++uses;
                return t.pixels.data();
            }
            if (t.used < slot->used)
                slot = &t;
        }
        // Outside its stretch the row is clear, which the tint keeps clear: only what the last row wrote
        // beyond this one's stretch is cleared.
        const Extent e = extentOf(y);
        if (!slot->written.empty()) {
            Pixel* const pixels = slot->pixels.data();
            if (e.empty()) {
                std::fill(pixels + slot->written.first, pixels + slot->written.last + 1, Pixel{0});
            } else {
                std::fill(pixels + slot->written.first, pixels + std::max(slot->written.first, std::min(e.first, slot->written.last + 1)), Pixel{0});
                std::fill(pixels + std::min(slot->written.last + 1, std::max(e.last + 1, slot->written.first)), pixels + slot->written.last + 1, Pixel{0});
            }
        }
        if (!e.empty())
            tint->applyRow(slot->pixels.data() + e.first, sourceRows(y) + spanLeft + e.first, e.last - e.first + 1);
        slot->y = y;
        slot->written = e;
        slot->used = ++uses;
        return slot->pixels.data();
    };
    // Columns advance with the source when the picture is not mirrored; then the target columns that
    // read a stretch of source columns are looked up per source column.
    const bool ascending = s.left.front() <= s.left.back();
    if (ascending) {
        s.fromColumn.resize(static_cast<std::size_t>(span));
        s.toColumn.resize(static_cast<std::size_t>(span));
        int i = 0, j = 0;
        for (int c = 0; c < span; ++c) {
            while (i < n && s.right[static_cast<std::size_t>(i)] < c)
                ++i;
            while (j < n && s.left[static_cast<std::size_t>(j)] <= c)
                ++j;
            s.fromColumn[static_cast<std::size_t>(c)] = i;
            s.toColumn[static_cast<std::size_t>(c)] = j;
        }
    }

    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    for (const QRect& clip : clips) {
        const QRect piece = unclipped.intersected(clip);
        if (piece.isEmpty())
            continue;
        // This rectangle's columns among the tables'.
        const int pieceFrom = piece.left() - area.left(), pieceTo = piece.right() + 1 - area.left();
        for (int y = piece.top(); y <= piece.bottom(); ++y) {
            // A scale has no turn: the row's source position does not depend on its first column.
            const auto [y1, y2, w] = steps.row(y, area.left());
            const bool filtered = y1 != y2 && w != 0;
            // Only the source columns non-zero in either row the filter reads can change the target.
            Extent e = extentOf(y1);
            if (filtered) {
                const Extent other = extentOf(y2);
                if (e.empty())
                    e = other;
                else if (!other.empty())
                    e = Extent{std::min(e.first, other.first), std::max(e.last, other.last), true};
            }
            if (e.empty())
                continue;
            int from = pieceFrom, to = pieceTo;
            if (ascending) {
                from = std::max(from, s.fromColumn[static_cast<std::size_t>(e.first)]);
                to = std::min(to, s.toColumn[static_cast<std::size_t>(e.last)]);
                if (from >= to)
                    continue;
            }
            const Pixel* top = sourceRow(y1);
            const Pixel* row = top;
            if (filtered) {
                // The columns kept read one column either side of the stretch at most, which the filter
                // leaves clear as the source is there; and no column beyond those the clipped target columns
                // read (a seat drawn into a narrow damaged rectangle filters only that much of each row).
                // A mirrored picture filters the whole span, as all its columns are read.
                const int lo = ascending ? std::max({0, e.first - 1, s.left[static_cast<std::size_t>(from)]}) : 0;
                const int hi = ascending ? std::min({span - 1, e.last + 1, s.right[static_cast<std::size_t>(to - 1)]}) : span - 1;
                k.vertical(s.row.data() + lo, top + lo, sourceRow(y2) + lo, hi - lo + 1, w);
                row = s.row.data();
            }
            auto* dst = reinterpret_cast<Pixel*>(bits + (y - origin.y()) * stride) + (area.left() + from - origin.x());
            k.horizontalBlend(dst, row, s.left.data() + from, s.right.data() + from, s.weight.data() + from, s.fetches.data() + from, to - from, span,
                              constAlpha);
        }
    }
}

// A placement that turns (or shears): each target pixel whose centre falls inside the placed part is
// taken back into the picture and filtered from its four nearest pixels, stepping in 16.16 fixed point
// from the first pixel of each row as Qt's span does. The steps start at the row's first pixel inside the
// placed part whatever the clip, so a picture drawn in pieces (a damaged frame's rectangles, a held copy)
// has the pixels of the whole draw. Qt's own turned draw reads its positions a little
// more coarsely (up to about a sixtieth of a pixel off these): on a picture of hard single-pixel
// contrasts that moves a pixel by up to ten levels, on a kept glow or seat by one or two.
// `origin` is the target pixel that `target`'s pixel (0, 0) stands for (a picture of part of the target).
void drawTurned(QImage& target, std::span<const QRect> clips, const QImage& image, const QRect& part,
                const QTransform& toTarget, Pixel constAlpha, const Kernels& k, QPoint origin = {})
{
    const QRect placed = toTarget.mapRect(QRectF(part)).toAlignedRect();
    const QTransform back = toTarget.inverted();
    constexpr double fixed = 65536;
    constexpr int half = 32768;
    const TurnedSource src{image.constBits(), image.bytesPerLine(), part.left(), part.top(), part.right(), part.bottom()};
    const int fdx = static_cast<int>(back.m11() * fixed);
    const int fdy = static_cast<int>(back.m12() * fixed);
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    for (const QRect& clip : clips) {
        const QRect area = placed.intersected(clip);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const double cy = y + 0.5;
            // The centres along the row whose source position a·cx + c lies within [low, high].
            double from = placed.left() + 0.5, to = placed.right() + 0.5;
            const auto within = [&](double a, double c, double low, double high) {
                if (std::abs(a) < 1e-12) {
                    if (c < low || c > high)
                        to = from - 1;
                    return;
                }
                const double t1 = (low - c) / a, t2 = (high - c) / a;
                from = std::max(from, std::min(t1, t2));
                to = std::min(to, std::max(t1, t2));
            };
            within(back.m11(), back.m21() * cy + back.dx(), part.left(), part.right() + 1);
            within(back.m12(), back.m22() * cy + back.dy(), part.top(), part.bottom() + 1);
            if (!(from <= to))
                continue;
            const int start = std::max(placed.left(), static_cast<int>(std::ceil(from - 0.5)));
            const int first = std::max(area.left(), start);
            const int last = std::min(area.right(), static_cast<int>(std::floor(to - 0.5)));
            if (first > last)
                continue;
            const double cx = start + 0.5;
            const int skipped = first - start;
            const int fx = static_cast<int>(static_cast<std::int64_t>((back.m21() * cy + back.m11() * cx + back.dx()) * fixed) - half +
                                            static_cast<std::int64_t>(skipped) * fdx);
            const int fy = static_cast<int>(static_cast<std::int64_t>((back.m22() * cy + back.m12() * cx + back.dy()) * fixed) - half +
                                            static_cast<std::int64_t>(skipped) * fdy);
            auto* dst = reinterpret_cast<Pixel*>(bits + (y - origin.y()) * stride) + (first - origin.x());
            k.turnedRow(dst, src, last - first + 1, fx, fy, fdx, fdy, constAlpha);
        }
    }
}

} // namespace

// Whether the pixels round the edge of `part` are all clear. A turned picture's edge then only fades
// in from clear: which of the target pixels along the turned edge are drawn changes nothing, so they are
// found here with plain arithmetic rather than with Qt's rasteriser.
bool RasterCompositor::clearRing(const QImage& image, const QRect& part)
{
    const SourceRows rowOf(image);
    for (const int y : {part.top(), part.bottom()}) {
        const Pixel* row = rowOf(y);
        for (int x = part.left(); x <= part.right(); ++x)
            if (row[x] != 0)
                return false;
    }
    for (int y = part.top() + 1; y < part.bottom(); ++y) {
        const Pixel* row = rowOf(y);
        if (row[part.left()] != 0 || row[part.right()] != 0)
            return false;
    }
    return true;
}

RasterCompositor::Rows RasterCompositor::nonZeroRows(const QImage& image)
{
    Rows rows;
    if (image.format() != QImage::Format_ARGB32_Premultiplied || image.isNull())
        return rows;
    rows.first.resize(static_cast<std::size_t>(image.height()));
    rows.last.resize(static_cast<std::size_t>(image.height()));
    const SourceRows rowOf(image);
    for (int y = 0; y < image.height(); ++y) {
        const Extent e = nonZeroColumns(rowOf(y), 0, image.width() - 1);
        rows.first[static_cast<std::size_t>(y)] = e.empty() ? image.width() : e.first;
        rows.last[static_cast<std::size_t>(y)] = e.empty() ? -1 : e.last;
    }
    return rows;
}

bool RasterCompositor::runs(Kernel kernel)
{
    switch (kernel) {
    case Kernel::sixteenWide: return processorHasAvx512();
    case Kernel::eightWide: return processorHasAvx2();
    default: return true;
    }
}

bool RasterCompositor::draw(QImage& target, const QRect& clip, const QImage& image, const QRect& part,
                            const QTransform& toTarget, double opacity, Kernel kernel, const Rows* rows,
                            const PixelTint* tint, Blend blend)
{
    return draw(target, std::span<const QRect>(&clip, 1), image, part, toTarget, opacity, kernel, rows, tint, blend);
}

namespace {

enum class Path { refused, moved, scaled, turned };

// How `part` of `image` placed by `toTarget` is drawn, whatever the target, its clip and opacity.
Path pathOf(const QImage& image, const QRect& part, const QTransform& toTarget)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        return Path::refused;
    const QRect source = part.intersected(image.rect());
    if (source.isEmpty() || source != part || !isUsable(toTarget))
        return Path::refused;
    // Source positions are worked in 16.16 fixed point, which holds coordinates below 32768.
    if (image.width() > kLargestSide || image.height() > kLargestSide)
        return Path::refused;
    // The placed part's edges are rounded to whole pixels in ints: a scale that carries them past that
    // (each value of the transform in bounds, the part's width times its scale not) is Qt's to refuse.
    const QRectF placed = toTarget.mapRect(QRectF(part));
    if (!(std::abs(placed.left()) < kFarthest && std::abs(placed.right()) < kFarthest && std::abs(placed.top()) < kFarthest &&
          std::abs(placed.bottom()) < kFarthest))
        return Path::refused;
    const QTransform::TransformationType type = toTarget.type();
    // A turned picture is drawn here only with a clear edge (see clearRing); a shear that leaves each
    // row of the source upright is filtered by Qt as a scale, and is left to it.
    if (type > QTransform::TxScale) {
        if (type > QTransform::TxShear || !RasterCompositor::clearRing(image, part) ||
            static_cast<int>(toTarget.inverted().m12() * 65536) == 0 || std::abs(toTarget.determinant()) < 1e-6)
            return Path::refused;
        return Path::turned;
    }
    if (type <= QTransform::TxTranslate)
        return Path::moved;
    // Qt filters a picture drawn at less than half its width with weights in 16ths in the middle of a row
    // and in 256ths at its ends; such draws are rare in a frame, so they are left to Qt rather than copied.
    if (!(std::abs(toTarget.m11()) >= 0.5) || !(std::abs(toTarget.m22()) > 1e-3))
        return Path::refused;
    return Path::scaled;
}

} // namespace

std::optional<RasterCompositor::Resampled> RasterCompositor::resample(const QImage& image, const QRect& part,
                                                                      const QTransform& toTarget, Kernel kernel,
                                                                      const Rows* rows)
{
    const Path path = pathOf(image, part, toTarget);
    if (path == Path::turned) {
        // The pixels drawTurned visits (those whose centres fall inside the placed part), each its sample.
        const QRect placed = toTarget.mapRect(QRectF(part)).toAlignedRect();
        if (placed.isEmpty() || placed.width() > kLargestSide || placed.height() > kLargestSide)
            return std::nullopt;
        Resampled out{QImage(placed.size(), QImage::Format_ARGB32_Premultiplied), placed.topLeft()};
        if (out.image.isNull())
            return std::nullopt;
        out.image.fill(0);
        drawTurned(out.image, std::span<const QRect>(&placed, 1), image, part, toTarget, 255,
                   kernels(kernel, Blend::sourceOver, true), placed.topLeft());
        return out;
    }
    if (path != Path::scaled)
        return std::nullopt;
    // The pixels drawScaled visits, each as it is filtered there: written onto clear at full opacity,
    // the filtered pixel itself.
    const QRectF placed = toTarget.mapRect(QRectF(part));
    const QRect unclipped(QPoint(roundLikeQt(placed.left()), roundLikeQt(placed.top())),
                          QPoint(roundLikeQt(placed.right()) - 1, roundLikeQt(placed.bottom()) - 1));
    if (unclipped.isEmpty() || unclipped.width() > kLargestSide || unclipped.height() > kLargestSide)
        return std::nullopt;
    Resampled out{QImage(unclipped.size(), QImage::Format_ARGB32_Premultiplied), unclipped.topLeft()};
    if (out.image.isNull())
        return std::nullopt;
    out.image.fill(0);
    if (rows && (rows->first.size() != static_cast<std::size_t>(image.height()) ||
                 rows->last.size() != static_cast<std::size_t>(image.height())))
        rows = nullptr;
    drawScaled(out.image, std::span<const QRect>(&unclipped, 1), image, part, toTarget, 255,
               kernels(kernel, Blend::sourceOver, true), rows, nullptr, unclipped.topLeft());
    return out;
}

bool RasterCompositor::draw(QImage& target, std::span<const QRect> clips, const QImage& image, const QRect& part,
                            const QTransform& toTarget, double opacity, Kernel kernel, const Rows* rows,
                            const PixelTint* tint, Blend blend)
{
    if (target.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const Path path = pathOf(image, part, toTarget);
    if (path == Path::refused)
        return false;
    const bool turned = path == Path::turned;
    // Qt works opacity in 256ths, then scales the 8-bit coverage of a span by it.
    const Pixel constAlpha = constAlphaOf(opacity);
    // The clip rectangles within the target; a few of them are the rule (a damaged frame's pieces).
    constexpr std::size_t kNear = 16;
    std::array<QRect, kNear> near;
    std::vector<QRect> far;
    std::size_t count = 0;
    for (const QRect& clip : clips) {
        const QRect r = clip.intersected(target.rect());
        if (r.isEmpty())
            continue;
        if (count < kNear) {
            near[count] = r;
        } else {
            if (far.empty())
                far.assign(near.begin(), near.end());
            far.push_back(r);
        }
        ++count;
    }
    if (constAlpha == 0 || count == 0)
        return true;
    const std::span<const QRect> within = far.empty() ? std::span<const QRect>(near.data(), count) : std::span<const QRect>(far);
    // Cut to the clip before rounding to whole pixels: a large scale's corners lie beyond what an int holds.
    const QRect reach = toTarget.mapRect(QRectF(part)).intersected(QRectF(within.front())).toAlignedRect().intersected(within.front());
    const Kernels k = kernels(kernel, blend, looksClear(target, reach));
    const auto height = static_cast<std::size_t>(image.height());
    if (rows && (rows->first.size() != height || rows->last.size() != height))
        rows = nullptr;
    if (tint && tint->isIdentity())
        tint = nullptr;
    if (turned) {
        if (tint)
            return false;
        drawTurned(target, within, image, part, toTarget, constAlpha, k);
        return true;
    }
    if (path == Path::moved) {
        drawMoved(target, within, image, part, toTarget, constAlpha, k, rows, tint);
        return true;
    }
    drawScaled(target, within, image, part, toTarget, constAlpha, k, rows, tint);
    return true;
}

} // namespace vorn
