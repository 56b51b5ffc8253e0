#include "toolkit/render/MaskedScaledDraw.h"

#include "toolkit/render/ProcessorFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VORN_MASKED_AVX2 1
#endif

namespace vorn {
namespace {

using Pixel = std::uint32_t;
using Blend = RasterCompositor::Blend;

// Beyond these the compositor refuses a draw, and so does this.
constexpr double kFarthest = 1e7;
constexpr int kLargestSide = 32767;

int roundLikeQt(double d) { return d >= 0.0 ? static_cast<int>(d + 0.5) : static_cast<int>(d - 0.5); }

// The opacity as the compositor (and Qt) works it: in 256ths, then as a byte.
Pixel constAlphaOf(double opacity)
{
    const int intOpacity = roundLikeQt(std::clamp(std::isfinite(opacity) ? opacity : 0.0, 0.0, 1.0) * 256);
    return static_cast<Pixel>((255 * intOpacity) >> 8);
}

// x·a/255 on each channel, rounded: the compositor's opacity, the mask cut's coverage.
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

// `s` onto `d` as the compositor blends it; an added light at an opacity is the full sum mixed back with
// what was there, as Qt's Plus works its opacity.
template <Blend B>
inline Pixel blendPixel(Pixel d, Pixel s, Pixel alpha)
{
    if constexpr (B == Blend::sourceOver) {
        if (alpha != 255)
            s = byteMul(s, alpha);
        return s + byteMul(d, 255 - (s >> 24));
    } else {
        const Pixel full = addSaturated(d, s);
        return alpha == 255 ? full : mix255(full, d, alpha);
    }
}

// One row of the piece: the target pixels, the scaled picture's row filtered down the column (indexed
// from `origin`), each pixel's two source columns and weight, and the mask's pixels beside the target's.
struct Row {
    Pixel* dst;
    const Pixel* filtered;
    int origin;
    const std::int32_t* left;
    const std::int32_t* right;
    const Pixel* weight;
    const Pixel* cover;
    int n;
    Pixel scaledAlpha; // the picture's opacity onto its clear piece
    Pixel alpha;       // the piece's onto the target
};

template <Blend B>
void rowPortable(const Row& r, int from)
{
    for (int i = from; i < r.n; ++i) {
        const Pixel a = r.cover[i] >> 24;
        if (a == 0)
            continue;
        Pixel s = interpolate(r.filtered[r.left[i] - r.origin], r.filtered[r.right[i] - r.origin], r.weight[i] & 0x1ffu);
        if (r.scaledAlpha != 255)
            s = byteMul(s, r.scaledAlpha);
        s = byteMul(s, a);
        if (s != 0)
            r.dst[i] = blendPixel<B>(r.dst[i], s, r.alpha);
    }
}

void verticalPortable(Pixel* out, const Pixel* top, const Pixel* bottom, int n, Pixel w, int from)
{
    for (int i = from; i < n; ++i)
        out[i] = interpolate(top[i], bottom[i], w);
}

#ifdef VORN_MASKED_AVX2
#define VORN_AVX2 __attribute__((target("avx2")))

// Each 32-bit pixel split into its red-blue and alpha-green pairs in the low bytes of 16-bit lanes, as
// the compositor's eight-wide loops split them, so the arithmetic (and its rounding) is the plain loop's.
struct Lanes {
    VORN_AVX2 Lanes()
        : mask(_mm256_set1_epi32(0x00ff00ff)), half(_mm256_set1_epi16(0x80)), full(_mm256_set1_epi16(255)),
          whole(_mm256_set1_epi16(256))
    {
    }
    __m256i mask, half, full, whole;
};

VORN_AVX2 inline __m256i byteMulHigh(__m256i x, __m256i a, const Lanes& l)
{
    const __m256i t = _mm256_mullo_epi16(x, a);
    return _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), l.half);
}

VORN_AVX2 inline __m256i byteMul8(__m256i x, __m256i a, const Lanes& l)
{
    const __m256i rb = _mm256_srli_epi16(byteMulHigh(_mm256_and_si256(x, l.mask), a, l), 8);
    const __m256i ag = _mm256_andnot_si256(l.mask, byteMulHigh(_mm256_srli_epi16(x, 8), a, l));
    return _mm256_or_si256(rb, ag);
}

VORN_AVX2 inline __m256i interpolate8(__m256i x, __m256i y, __m256i w, __m256i iw, const Lanes& l)
{
    const __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(x, l.mask), iw),
                                        _mm256_mullo_epi16(_mm256_and_si256(y, l.mask), w));
    const __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(x, 8), iw),
                                        _mm256_mullo_epi16(_mm256_srli_epi16(y, 8), w));
    return _mm256_or_si256(_mm256_srli_epi16(rb, 8), _mm256_andnot_si256(l.mask, ag));
}

VORN_AVX2 inline __m256i mix255High(__m256i x, __m256i a, __m256i y, __m256i b, const Lanes& l)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_mullo_epi16(y, b));
    return _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), l.half);
}

// What a row's steps share: the lane constants and the opacities in lanes, worked out once a row.
struct Constants {
    Lanes l;
    __m256i origin;      // the filtered row's first source column
    __m256i scaledAlpha; // the light's opacity onto its clear piece
    __m256i alpha;       // the piece's opacity onto the target
    __m256i rest;        // 255 less that
};

// `s` onto `d` for eight pixels (`Faded`: at the piece's opacity below one); a clear `s` leaves `d`
// exactly as it was under both blends.
template <Blend B, bool Faded>
VORN_AVX2 inline __m256i blend8(__m256i d, __m256i s, const Constants& c)
{
    const Lanes& l = c.l;
    if constexpr (B == Blend::sourceOver) {
        if constexpr (Faded)
            s = byteMul8(s, c.alpha, l);
        const __m256i sa = _mm256_srli_epi32(s, 24);
        const __m256i inverse = _mm256_sub_epi16(l.full, _mm256_or_si256(sa, _mm256_slli_epi32(sa, 16)));
        return _mm256_add_epi32(s, byteMul8(d, inverse, l));
    } else {
        const __m256i full = _mm256_adds_epu8(s, d);
        if constexpr (!Faded)
            return full;
        const __m256i rb = _mm256_srli_epi16(mix255High(_mm256_and_si256(full, l.mask), c.alpha, _mm256_and_si256(d, l.mask), c.rest, l), 8);
        const __m256i ag = _mm256_andnot_si256(l.mask, mix255High(_mm256_srli_epi16(full, 8), c.alpha, _mm256_srli_epi16(d, 8), c.rest, l));
        return _mm256_or_si256(rb, ag);
    }
}

// The first `count` (below eight) of eight lanes: a row's last pixels are read and written through it,
// nothing past the row's end touched.
VORN_AVX2 inline __m256i firstLanes8(int count)
{
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

template <bool Tail>
VORN_AVX2 inline __m256i load8(__m256i lanes, const void* p)
{
    if constexpr (Tail)
        return _mm256_maskload_epi32(static_cast<const int*>(p), lanes);
    else
        return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

// Eight pixels from column `i`; with `lanes`, only those of them are read and written. `LightFaded`: the
// light drawn into its piece below full opacity; `Faded`: the piece onto the target so.
template <Blend B, bool LightFaded, bool Faded, bool Tail>
VORN_AVX2 inline void step8(const Row& r, int i, __m256i lanes, const Constants& c)
{
    const Lanes& l = c.l;
    const __m256i alpha = _mm256_srli_epi32(load8<Tail>(lanes, r.cover + i), 24);
    if (_mm256_testz_si256(alpha, alpha))
        return; // cut away: the target stays
    const __m256i kl = _mm256_sub_epi32(load8<Tail>(lanes, r.left + i), c.origin);
    const __m256i kr = _mm256_sub_epi32(load8<Tail>(lanes, r.right + i), c.origin);
    const auto* filtered = reinterpret_cast<const int*>(r.filtered);
    __m256i a, b;
    if constexpr (Tail) {
        a = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), filtered, kl, lanes, 4);
        b = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), filtered, kr, lanes, 4);
    } else {
        a = _mm256_i32gather_epi32(filtered, kl, 4);
        b = _mm256_i32gather_epi32(filtered, kr, 4);
    }
    const __m256i w = load8<Tail>(lanes, r.weight + i);
    __m256i s = interpolate8(a, b, w, _mm256_sub_epi16(l.whole, w), l);
    if constexpr (LightFaded)
        s = byteMul8(s, c.scaledAlpha, l);
    // Inside the band the mask is opaque, and cutting by an opaque mask leaves each pixel as it is.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255))) != -1)
        s = byteMul8(s, _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16)), l);
    const __m256i out = blend8<B, Faded>(load8<Tail>(lanes, r.dst + i), s, c);
    if constexpr (Tail)
        _mm256_maskstore_epi32(reinterpret_cast<int*>(r.dst + i), lanes, out);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.dst + i), out);
}

template <Blend B, bool LightFaded, bool Faded>
VORN_AVX2 void rowStepsAvx2(const Row& r, const Constants& c)
{
    int i = 0;
    for (; i + 8 <= r.n; i += 8)
        step8<B, LightFaded, Faded, false>(r, i, __m256i{}, c);
    if (i < r.n)
        step8<B, LightFaded, Faded, true>(r, i, firstLanes8(r.n - i), c);
}

// Eight pixels a step, the last few through masked lanes; gives the count done (all of them).
template <Blend B>
VORN_AVX2 int rowAvx2(const Row& r)
{
    const Constants c{Lanes(), _mm256_set1_epi32(r.origin), _mm256_set1_epi16(static_cast<short>(r.scaledAlpha)),
                      _mm256_set1_epi16(static_cast<short>(r.alpha)), _mm256_set1_epi16(static_cast<short>(255 - r.alpha))};
    const bool lightFaded = r.scaledAlpha != 255, faded = r.alpha != 255;
    if (lightFaded && faded)
        rowStepsAvx2<B, true, true>(r, c);
    else if (lightFaded)
        rowStepsAvx2<B, true, false>(r, c);
    else if (faded)
        rowStepsAvx2<B, false, true>(r, c);
    else
        rowStepsAvx2<B, false, false>(r, c);
    _mm256_zeroupper();
    return r.n;
}

VORN_AVX2 int verticalAvx2(Pixel* out, const Pixel* top, const Pixel* bottom, int n, Pixel w)
{
    const Lanes l;
    const __m256i wb = _mm256_set1_epi16(static_cast<short>(w));
    const __m256i wt = _mm256_set1_epi16(static_cast<short>(256 - w));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), interpolate8(t, b, wb, wt, l));
    }
    if (i < n) {
        const __m256i lanes = firstLanes8(n - i);
        const __m256i t = _mm256_maskload_epi32(reinterpret_cast<const int*>(top + i), lanes);
        const __m256i b = _mm256_maskload_epi32(reinterpret_cast<const int*>(bottom + i), lanes);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(out + i), lanes, interpolate8(t, b, wb, wt, l));
    }
    _mm256_zeroupper();
    return n;
}
#undef VORN_AVX2
#endif

template <Blend B>
void drawRow(const Row& r, bool wide)
{
    int from = 0;
#ifdef VORN_MASKED_AVX2
    if (wide)
        from = rowAvx2<B>(r);
#else
    (void)wide;
#endif
    rowPortable<B>(r, from);
}

void vertical(Pixel* out, const Pixel* top, const Pixel* bottom, int n, Pixel w, bool wide)
{
    int from = 0;
#ifdef VORN_MASKED_AVX2
    if (wide)
        from = verticalAvx2(out, top, bottom, n, w);
#else
    (void)wide;
#endif
    verticalPortable(out, top, bottom, n, w, from);
}

bool isUsable(const QTransform& t)
{
    for (const double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v) || std::abs(v) > kFarthest)
            return false;
    return true;
}

// Tables kept between draws (a frame draws several pieces, a tick every few frames).
struct Scratch {
    std::vector<std::int32_t> left, right;
    std::vector<Pixel> weight;
    std::vector<Pixel> filtered;
};

Scratch& scratch()
{
    thread_local Scratch kept;
    return kept;
}

} // namespace

bool MaskedScaledDraw::draw(QImage& target, std::span<const QRect> clips, const QRect& piece, const Scaled& scaled,
                            const Mask& mask, double opacity, RasterCompositor::Blend blend, RasterCompositor::Kernel kernel)
{
    if (!scaled.image || !mask.image || target.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (mask.image->isNull())
        return true; // cut by a mask of nothing
    if (scaled.image->format() != QImage::Format_ARGB32_Premultiplied || mask.image->depth() != 32 ||
        (blend != Blend::sourceOver && blend != Blend::plus))
        return false;
    const QImage& image = *scaled.image;
    const QRect part = scaled.part;
    if (part.isEmpty() || part.intersected(image.rect()) != part || image.width() > kLargestSide ||
        image.height() > kLargestSide || !isUsable(scaled.toPiece))
        return false;
    // An upright scale the compositor filters itself (at least half size across), not mirrored.
    const QTransform& toPiece = scaled.toPiece;
    if (toPiece.type() != QTransform::TxScale || !(toPiece.m11() >= 0.5) || !(toPiece.m22() > 1e-3))
        return false;
    const QRectF placed = toPiece.mapRect(QRectF(part));
    if (!(std::abs(placed.left()) < kFarthest && std::abs(placed.right()) < kFarthest && std::abs(placed.top()) < kFarthest &&
          std::abs(placed.bottom()) < kFarthest))
        return false;
    if (piece.isEmpty())
        return true;
    const Pixel scaledAlpha = constAlphaOf(scaled.opacity);
    const Pixel alpha = constAlphaOf(opacity);
    if (scaledAlpha == 0 || alpha == 0)
        return true;

    // The piece's pixels the scaled picture is drawn into: its placed edges rounded as the compositor
    // rounds them, within the piece.
    const QRect unclipped(QPoint(roundLikeQt(placed.left()), roundLikeQt(placed.top())),
                          QPoint(roundLikeQt(placed.right()) - 1, roundLikeQt(placed.bottom()) - 1));
    const QRect cover = unclipped.intersected(QRect(QPoint(0, 0), piece.size()));
    if (cover.isEmpty())
        return true;

    // Each covered column's two source columns and weight, in 16.16 fixed point from the pixel centre.
    const QTransform back = toPiece.inverted();
    constexpr double fixed = 65536;
    constexpr int half = 32768;
    const auto clamp = [](int& a, int& b, int low, int high) {
        if (a < low)
            a = b = low;
        else if (b > high)
            a = b = high;
    };
    const auto weightOf = [](int f) { return static_cast<Pixel>((f & 0xffff) >> 8); };
    Scratch& s = scratch();
    const int n = cover.width();
    s.left.resize(static_cast<std::size_t>(n));
    s.right.resize(static_cast<std::size_t>(n));
    s.weight.resize(static_cast<std::size_t>(n));
    {
        const double cx = unclipped.left() + 0.5;
        const double cy = cover.top() + 0.5;
        const int fdx = static_cast<int>(back.m11() * fixed);
        int fx = static_cast<int>(static_cast<std::int64_t>((back.m21() * cy + back.m11() * cx + back.dx()) * fixed) - half +
                                  static_cast<std::int64_t>(cover.left() - unclipped.left()) * fdx);
        for (int i = 0; i < n; ++i, fx += fdx) {
            int x1 = fx >> 16, x2 = x1 + 1;
            clamp(x1, x2, part.left(), part.right());
            s.left[static_cast<std::size_t>(i)] = x1;
            s.right[static_cast<std::size_t>(i)] = x2;
            const Pixel w = weightOf(fx);
            s.weight[static_cast<std::size_t>(i)] = w | w << 16;
        }
    }

#ifdef VORN_MASKED_AVX2
    const bool wide = kernel != RasterCompositor::Kernel::portable && processorHasAvx2();
#else
    const bool wide = false;
    (void)kernel;
#endif
    const QImage& cut = *mask.image;
    const RasterCompositor::Rows* rows = mask.rows;
    if (rows && (rows->first.size() != static_cast<std::size_t>(cut.height()) ||
                 rows->last.size() != static_cast<std::size_t>(cut.height())))
        rows = nullptr;
    const QRect covered = QRect(mask.offset, cut.size()).intersected(cover).translated(piece.topLeft());
    uchar* const bits = target.bits();
    // Rows by their strides: a frame's ticks walk thousands of rows over three pictures.
    const uchar* const pictureBits = image.constBits();
    const qsizetype pictureStride = image.bytesPerLine();
    const uchar* const cutBits = cut.constBits();
    const qsizetype cutStride = cut.bytesPerLine();
    const qsizetype stride = target.bytesPerLine();
    for (const QRect& c : clips) {
        const QRect area = covered.intersected(c).intersected(target.rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const int py = y - piece.top();
            const int my = py - mask.offset.y();
            // The mask's non-clear stretch of this row, in piece columns, within what is drawn.
            int first = 0, last = cut.width() - 1;
            if (rows) {
                first = std::max(first, rows->first[static_cast<std::size_t>(my)]);
                last = std::min(last, rows->last[static_cast<std::size_t>(my)]);
            }
            const int c0 = std::max(first + mask.offset.x(), area.left() - piece.left());
            const int c1 = std::min(last + mask.offset.x(), area.right() - piece.left());
            if (c0 > c1)
                continue;
            const int i0 = c0 - cover.left(), count = c1 - c0 + 1;
            const int sourceFirst = s.left[static_cast<std::size_t>(i0)];
            const int sourceLast = s.right[static_cast<std::size_t>(i0 + count - 1)];
            // The picture's two rows for this piece row, filtered down the column over the source columns
            // the stretch reads (one row alone where the weight is nothing or the edge is held).
            const double cx = cover.left() + 0.5, cy = py + 0.5;
            const int fy = static_cast<int>((back.m22() * cy + back.m12() * cx + back.dy()) * fixed) - half;
            int y1 = fy >> 16, y2 = y1 + 1;
            clamp(y1, y2, part.top(), part.bottom());
            const Pixel w = weightOf(fy);
            const auto* top = reinterpret_cast<const Pixel*>(pictureBits + y1 * pictureStride) + sourceFirst;
            const Pixel* filtered = top;
            if (y1 != y2 && w != 0) {
                const int span = sourceLast - sourceFirst + 1;
                if (s.filtered.size() < static_cast<std::size_t>(span))
                    s.filtered.resize(static_cast<std::size_t>(span));
                vertical(s.filtered.data(), top, reinterpret_cast<const Pixel*>(pictureBits + y2 * pictureStride) + sourceFirst, span, w, wide);
                filtered = s.filtered.data();
            }
            const Row r{reinterpret_cast<Pixel*>(bits + y * stride) + (c0 + piece.left()),
                        filtered,
                        sourceFirst,
                        s.left.data() + i0,
                        s.right.data() + i0,
                        s.weight.data() + i0,
                        reinterpret_cast<const Pixel*>(cutBits + my * cutStride) + (c0 - mask.offset.x()),
                        count,
                        scaledAlpha,
                        alpha};
            if (blend == Blend::plus)
                drawRow<Blend::plus>(r, wide);
            else
                drawRow<Blend::sourceOver>(r, wide);
        }
    }
    return true;
}

} // namespace vorn
