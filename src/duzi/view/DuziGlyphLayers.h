#pragma once
// The slots' icons on the ring: one DuziSlotGlyph per seat, in a layer of their own above the seats.
// This fixes each glyph's inputs (scale with the design's symbol factor, ink, the hover-look flags),
// where it stands, how the hover look dims, shrinks and pulls the other glyphs (focus, the original
// design's glow), how the magnet look pushes the neighbours of the hovered seat, that the glyphs of a
// dragged seat and of its target vanish during the drag, and how the glyphs arrive with their seats.

#include "duzi/view/DuziSlotGlyph.h"
#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziGlyphLayers {
    struct Emphasis {
        double opacity = 1;
        double scale = 1;
        double pull = 0;
        friend bool operator==(const Emphasis&, const Emphasis&) = default;
    };

    static double symbolFactor(DuziThemeKind design);
    // The hovered seat: the live hover, else the preview's.
    static std::optional<DuziSlotIndex> hoveredSeat(const DuziViewContext& context);
    static bool centreHovered(const DuziViewContext& context);
    static Emphasis glyphEmphasis(const DuziViewContext& context, DuziSlotIndex seat);
    static std::string glyphHoverKey(const DuziViewContext& context);
    static Vec2 magnetNudge(const DuziViewContext& context, int layer, int slot);
    static double dragGlyphOpacity(const DuziViewContext& context, DuziSlotIndex seat);
    static bool seatShownHovered(const DuziViewContext& context, DuziSlotIndex seat);

    // The lift `glyph` is drawn at where its own stands at `lift`: none (1) while it moves no point of
    // the icon's box by DuziSeatHoverSteps::shrinkSnap or more. A lift that close to 1 (the long tail of
    // a glyph settling back, the first frame of a hover) would resample the glyph's picture on every
    // frame for a change no eye finds; unlifted, the picture is only composited. A text slot's glyph keeps its lift.
    static double shownLift(double lift, const DuziSlotGlyph& glyph);
    // How a glyph whose hover has brought it `lifted` of the way to its hovered size and drop is drawn.
    // While a lift settles it eases for half a second, every frame a little: drawn exactly, the glyph is
    // resampled and its seat drawn again on every one of those frames. So the lift is drawn at the point
    // nearest it on a grid whose neighbours move no point of the icon's box by more than
    // `DuziSeatHoverSteps::ringShrinkStep` (size and drop together): the glyph is at most a quarter pixel
    // (at two pixels a point) from its exact place, and the frames within one step leave it as it was.
    // At rest and fully lifted it is exact; a text slot's glyph keeps its exact lift; a size that
    // shownLift leaves out is left out.
    struct Lift {
        double scale = 1;
        double drop = 0;  // points, downwards
        long step = 0;    // the grid point (0 at rest), for naming a picture of it
        bool exact = true; // not on the grid
        friend bool operator==(const Lift&, const Lift&) = default;
    };
    static Lift shownLift(const DuziSlotGlyph& glyph, double lifted);
    // The glyph of one ring seat, its inputs filled in.
    static DuziSlotGlyph glyphFor(const DuziViewContext& context, DuziSlotIndex seat, const DuziAction& action);
    // Every ring seat's glyph, placed and arriving with its seat.
    static Layer glyphLayer(const DuziViewContext& context, DuziIconCaches& caches);
    // Fills the caches every glyph of the ring reads (icons, marks, optical scales).
    static void prewarm(const DuziViewContext& context, DuziIconCaches& caches);
};

} // namespace vorn
