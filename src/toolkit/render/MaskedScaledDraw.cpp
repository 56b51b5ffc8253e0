#include "toolkit/render/MaskedScaledDraw.h"

#include "toolkit/render/PixelArithmetic.h"
#include "toolkit/render/ProcessorFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#ifdef VORN_PIXEL_AVX2
#define VORN_MASKED_AVX2 1
#endif

namespace vorn {
namespace {

using namespace pixel;
using Blend = RasterCompositor::Blend;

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
    bool copied;       // the picture moved by whole pixels: its columns one after another, at no weight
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

#ifdef VORN_MASKED_AVX2
#define VORN_AVX2 __attribute__((target("avx2")))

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

template <bool Tail>
VORN_AVX2 inline __m256i load8(__m256i lanes, const void* p)
{
    if constexpr (Tail)
        return _mm256_maskload_epi32(static_cast<const int*>(p), lanes);
    else
        return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

// Eight pixels of the scaled picture from column `i`, filtered along the row; with `lanes`, only those
// of them are read.
template <bool Tail>
VORN_AVX2 inline __m256i filtered8(const Row& r, int i, __m256i lanes, const Constants& c)
{
    const Lanes& l = c.l;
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
    return interpolate8(a, b, w, _mm256_sub_epi16(l.whole, w), l);
}

// Eight pixels from column `i`; with `lanes`, only those of them are read and written. `LightFaded`: the
// light drawn into its piece below full opacity; `Faded`: the piece onto the target so; `Copied`: the
// picture moved by whole pixels.
template <Blend B, bool LightFaded, bool Faded, bool Tail, bool Copied>
VORN_AVX2 inline void step8(const Row& r, int i, __m256i lanes, const Constants& c)
{
    const Lanes& l = c.l;
    const __m256i alpha = _mm256_srli_epi32(load8<Tail>(lanes, r.cover + i), 24);
    if (_mm256_testz_si256(alpha, alpha))
        return; // cut away: the target stays
    __m256i s;
    if constexpr (Copied)
        s = load8<Tail>(lanes, r.filtered + (r.left[0] - r.origin) + i); // no weight: side by side, as they are
    else
        s = filtered8<Tail>(r, i, lanes, c);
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

template <Blend B, bool LightFaded, bool Faded, bool Copied>
VORN_AVX2 void rowStepsAvx2(const Row& r, const Constants& c)
{
    int i = 0;
    for (; i + 8 <= r.n; i += 8)
        step8<B, LightFaded, Faded, false, Copied>(r, i, __m256i{}, c);
    if (i < r.n)
        step8<B, LightFaded, Faded, true, Copied>(r, i, firstLanes8(r.n - i), c);
}

template <Blend B, bool Copied>
VORN_AVX2 void rowOpacitiesAvx2(const Row& r, const Constants& c)
{
    const bool lightFaded = r.scaledAlpha != 255, faded = r.alpha != 255;
    if (lightFaded && faded)
        rowStepsAvx2<B, true, true, Copied>(r, c);
    else if (lightFaded)
        rowStepsAvx2<B, true, false, Copied>(r, c);
    else if (faded)
        rowStepsAvx2<B, false, true, Copied>(r, c);
    else
        rowStepsAvx2<B, false, false, Copied>(r, c);
}

// Eight pixels a step, the last few through masked lanes; gives the count done (all of them).
template <Blend B>
VORN_AVX2 int rowAvx2(const Row& r)
{
    const Constants c{Lanes(), _mm256_set1_epi32(r.origin), _mm256_set1_epi16(static_cast<short>(r.scaledAlpha)),
                      _mm256_set1_epi16(static_cast<short>(r.alpha)), _mm256_set1_epi16(static_cast<short>(255 - r.alpha))};
    if (r.copied)
        rowOpacitiesAvx2<B, true>(r, c);
    else
        rowOpacitiesAvx2<B, false>(r, c);
    _mm256_zeroupper();
    return r.n;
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
#ifdef VORN_MASKED_AVX2
    if (wide)
        return verticalAvx2(out, top, bottom, n, w);
#else
    (void)wide;
#endif
    verticalPortable(out, top, bottom, n, w);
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
    // An upright scale the compositor filters itself (at least half size across), not mirrored, or a move
    // by whole pixels, which it copies: each piece pixel then reads one picture pixel at a weight of nothing.
    const QTransform& toPiece = scaled.toPiece;
    const bool scaledUp = toPiece.type() == QTransform::TxScale && toPiece.m11() >= 0.5 && toPiece.m22() > 1e-3;
    const bool copied = toPiece.type() <= QTransform::TxTranslate && toPiece.dx() == std::round(toPiece.dx()) &&
                        toPiece.dy() == std::round(toPiece.dy());
    if (!scaledUp && !copied)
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

    // Each covered column's two source columns and weight.
    const ScaledSteps steps(toPiece, part);
    Scratch& s = scratch();
    steps.columns(unclipped.left(), cover.left(), cover.width(), cover.top(), s.left, s.right, s.weight);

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
            const auto [y1, y2, w] = steps.row(py, cover.left());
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
                        alpha,
                        copied && !scaledUp};
            if (blend == Blend::plus)
                drawRow<Blend::plus>(r, wide);
            else
                drawRow<Blend::sourceOver>(r, wide);
        }
    }
    return true;
}

} // namespace vorn
