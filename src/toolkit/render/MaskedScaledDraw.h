#pragma once
// Draws a group whose only content is a kept picture placed by a scale, cut by a kept mask picture,
// straight onto a frame: the pixels drawing the group's own picture and compositing it give, without
// making that picture. Soft light is kept small and scaled up, and its masks are thin bands: drawing
// the scaled light over the mask's whole box, cutting it and then compositing it read and wrote each of
// the box's pixels three times, most of them to be cut away.
//
// Each piece pixel is worked as the compositor works it: the scaled picture filtered bilinearly (rows
// first, then columns, truncated, the part's edges held) as if drawn onto a clear picture at its
// opacity, multiplied by the mask's alpha (rounded as the mask cut rounds), then blended onto the frame
// at the group's opacity. Only the mask's non-clear stretch of each row is visited.

#include "toolkit/render/RasterCompositor.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTransform>

#include <span>

namespace vorn {

class MaskedScaledDraw {
public:
    // The picture the mask cuts, as the group's own picture would have it drawn.
    struct Scaled {
        const QImage* image = nullptr;
        QRect part;            // the part of it drawn; its edge pixels are held past it
        QTransform toPiece;    // its pixels -> the piece's: a scale and a move, or a move by whole pixels
        double opacity = 1;    // the painter's while drawing it
    };
    // The mask's kept picture, moved by whole pixels into the piece; only its alpha counts.
    struct Mask {
        const QImage* image = nullptr;
        QPoint offset;                              // of its pixel (0, 0) in the piece's pixels
        const RasterCompositor::Rows* rows = nullptr; // its non-zero stretches, or null
    };

    // Draws the piece, `piece` (the group's picture's pixels, placed in the target's pixels), into the
    // pixels of `target` inside `clips` (rectangles that do not overlap) at `opacity`, blended as `blend`
    // asks. False, with nothing drawn, for what it does not handle (other formats, a placement other than
    // an upright scale of at least a half or a move by whole pixels, a picture over 32767 pixels a side, a
    // blend other than source over or adding).
    static bool draw(QImage& target, std::span<const QRect> clips, const QRect& piece, const Scaled& scaled, const Mask& mask,
                     double opacity, RasterCompositor::Blend blend,
                     RasterCompositor::Kernel kernel = RasterCompositor::Kernel::automatic);
};

} // namespace vorn
