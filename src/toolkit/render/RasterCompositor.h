#pragma once
// Composites a kept premultiplied raster onto a premultiplied ARGB32 image, source over, with the
// smooth (bilinear) filtering and the rounding Qt's raster engine uses, so a picture drawn here matches
// Qt's own draw within a level. Qt's general texture path costs 2–4 ns a pixel for a scaled picture and
// 1–4 ns for a faded one; this does the same work in 16-bit lanes, eight pixels a step where the
// processor has AVX2 (sixteen with AVX-512 when asked for; a plain loop with the same arithmetic elsewhere).
//
// It handles what a frame of kept pictures needs: placements that move and scale (at least half size
// across, where Qt's filter changes precision), placements that turn a picture whose part has a clear
// edge (a ring's seats share one picture turned into place), any group opacity, no clip other than a
// rectangle. Anything else is refused (false) and the caller draws with Qt.

#include "toolkit/render/PixelTint.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <optional>
#include <span>
#include <vector>

namespace vorn {

class RasterCompositor {
public:
    enum class Kernel {
        automatic,   // eight wide where the processor has it, else the plain loop
        sixteenWide, // AVX-512
        eightWide,   // AVX2
        portable,    // the plain loop
    };

    // How a drawn pixel meets the target's: source over; added channel by channel and held at 255
    // (with an opacity below one, that sum is then mixed with the target's pixel by the opacity, as Qt's
    // Plus does).
    enum class Blend {
        sourceOver,
        plus,
        screen, // s + d − s·d on each channel: lights what is there without going past white
    };

    // Each row's first and last non-zero column (first > last: the row is clear). Kept pictures are
    // mostly clear; given to draw, it spares reading their clear margins at all, frame after frame.
    struct Rows {
        std::vector<int> first, last;
    };
    static Rows nonZeroRows(const QImage& image);

    // Draws `part` of `image` (both premultiplied ARGB32) where `toTarget` maps the image's pixel
    // coordinates to `target`'s, into the pixels of `target` inside `clip`. A placement that only moves
    // copies pixels at whole-pixel offsets (as Qt does); one that scales is filtered bilinearly with the
    // edges of `part` held. `opacity` is the painter's, 0 to 1.
    // False, with nothing drawn, for what it does not handle: other formats, a tinted turn, a turn or
    // shear of a part with any pixel on its edge, perspective, less than half size across when
    // unturned, a non-finite or huge transform, an empty part, a picture over 32767 pixels wide or tall.
    // `rows`, when given, is nonZeroRows of `image` (or wider stretches); it is ignored when it does not
    // have a row for each of the image's. `tint`, when given, recolours
    // the image's pixels before they are filtered and blended: the same pixels as drawing a copy of the
    // image tinted whole, without making one.
    static bool draw(QImage& target, const QRect& clip, const QImage& image, const QRect& part,
                     const QTransform& toTarget, double opacity, Kernel kernel = Kernel::automatic,
                     const Rows* rows = nullptr, const PixelTint* tint = nullptr, Blend blend = Blend::sourceOver);
    // The same into each of `clips`, rectangles that do not overlap: the pixels of one draw into each in
    // turn. A picture drawn into a damaged frame's several pieces works out its column tables and its
    // rows' stretches once for them all, not once a piece.
    static bool draw(QImage& target, std::span<const QRect> clips, const QImage& image, const QRect& part,
                     const QTransform& toTarget, double opacity, Kernel kernel = Kernel::automatic,
                     const Rows* rows = nullptr, const PixelTint* tint = nullptr, Blend blend = Blend::sourceOver);

    // The pixels a draw of `part` of `image` by `toTarget` that scales or turns filters, before they meet
    // any target: `image` holds them, its pixel (0, 0) at the target's pixel `origin`. Drawn moved there,
    // at an opacity and blend, it gives the very pixels of the scaled or turned draw at them (the filter
    // does not depend on the target or the clip). None for a placement that only moves, or one draw refuses.
    struct Resampled {
        QImage image;
        QPoint origin;
    };
    static std::optional<Resampled> resample(const QImage& image, const QRect& part, const QTransform& toTarget,
                                             Kernel kernel = Kernel::automatic, const Rows* rows = nullptr);

    // True when `kernel` runs on this processor (a draw asking for one that does not uses the plain loop).
    static bool runs(Kernel kernel);
    // Whether every pixel round the edge of `part` of `image` (premultiplied ARGB32) is clear: a turned
    // draw of such a part is one draw takes.
    static bool clearRing(const QImage& image, const QRect& part);
};

} // namespace vorn
