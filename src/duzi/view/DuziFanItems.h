#pragma once
// The items of an open fan: each item's seat (a DuziWedgeView with its plate, shade, Solaris extras,
// boot lamp and fan-seat signature) and its glyph (hover emphasis, magnet push, fan-glyph signature),
// each with the design's per-item arrival and departure: its turn in the fan's order, the travel from
// the parent seat or outward, the route (arcs, curl) and, with the curl, the reversed leave order.
// Drawn in the view's frame.

#include "duzi/panel/DuziMotion.h"
#include "duzi/view/DuziViewContext.h"

#include <optional>
#include <vector>

namespace vorn {

struct DuziWedgeView;

struct DuziFanItems {
    // Where the fan's transitions stand: inserted (or leaving) `elapsed` seconds ago.
    struct Play {
        bool inserting = true;
        double elapsed = 1e9;
    };

    // Item i's centre relative to the ring's centre.
    static Vec2 itemPoint(const DuziViewContext& context, const DuziExpansion& fan, int item);
    // The offset an item travels from: the parent seat (or Solaris planet) minus the item's point, with
    // a valid origin and on Solaris or with the profile's `fanFromParent`; none otherwise.
    static std::optional<Vec2> travelOffset(const DuziViewContext& context, const DuziExpansion& fan, int item);
    // The route's ends, when the profile's route is not straight and the origin is valid.
    static std::optional<DuziFanRoutePoints> routeEnds(const DuziViewContext& context, const DuziExpansion& fan, int item);
    // The turn of a seat's glyph on a guide design without a signature (radians).
    static double swing(const DuziViewContext& context, const DuziExpansion& fan, int item);
    // Gives an item's seat its glyph's turn: the swing, the animation that sets it upright and the
    // design's glyph boost.
    static void turnGlyphOf(DuziWedgeView& seat, const DuziViewContext& context, const DuziExpansion& fan, int item);
    // The magnet look's push of item i away from the hovered item (none: zero).
    static Vec2 magnetPush(const DuziViewContext& context, const DuziExpansion& fan, int item, std::optional<int> hovered);

    // The transitions of an item's seat and glyph in this view (identity where the design's signature
    // animates the fan, or motion is off).
    static DuziTransition seatTransition(const DuziViewContext& context, const DuziExpansion& fan, int item);
    static DuziTransition glyphTransition(const DuziViewContext& context, const DuziExpansion& fan, int item);

    // One item's seat, placed and played.
    //
    // Once the item has arrived, what lies under it (its own plate, its shade, the Solaris moon's ring)
    // is kept with the picture of its surface where its square sits on whole pixels, so a hover moving
    // over the fan composites one picture for the item instead of two: the item's background is drawn
    // right under its surface either way, and the two pictures differ from the one by rounding alone.
    static DuziDesignDrawing seat(const DuziViewContext& context, const DuziExpansion& fan, int item,
                                  const std::vector<DuziSlotShape>& shapes, std::optional<int> hovered, bool plate,
                                  bool shade, std::optional<Box> bounds, Play play);
    // Whether arrived items keep their background with their surface's picture (above); off, each item's
    // background is a picture apart, the plain drawing tests measure the kept one against.
    static inline bool keepsPlateWithItems = true;
    // The picture of an item's surface taken out of the item's drawing (`item`, as seat returns it), for
    // the fan to keep the surfaces of all its items in one picture over its plate: the first thing the
    // item draws, a group kept under a surface key ("seatPiece|face|"), reached through plain groups only
    // (moved, none faded, clipped, masked or blended), placed in the fan's frame and kept under the key
    // of the surface at rest (`hovered` cleared: the designs that keep theirs so draw the same surface
    // hovered). None, and the item left whole, when its drawing has no such surface.
    static std::optional<Layer> takeSurface(Layer& item);
    // Whether takeSurface finds one in `item`.
    static bool hasSurface(const Layer& item);
    // A settled glyph's kept picture (`kept`, its transform cleared) as it is shown: scaled by `scale`
    // about its centre and moved to `at`. Composited so, the picture would be resampled on every frame,
    // for every item of a fan the pointer runs along (their lifts all move at once). So it is kept as it
    // is shown, on a grid of eighth points for its place and of scales that move its farthest point
    // (`reach` from its centre) by a quarter point, and placed at `corner`, whole points: a hover that
    // passes the same places and scales again composites it unscaled, at whole pixels at one or two
    // pixels a point. At the grid's nearest point the glyph lies within three sixteenths of a point of
    // where it belongs.
    static constexpr double shownPlace = 1.0 / 8; // points
    static constexpr double shownReach = 1.0 / 4; // points, at the farthest point
    struct ShownGlyph {
        Layer picture;
        Vec2 corner;
    };
    static ShownGlyph shownGlyph(GroupLayer kept, double scale, Vec2 at, double reach);
    // One item's glyph, placed and played.
    static DuziDesignDrawing glyph(const DuziViewContext& context, const DuziExpansion& fan, int item,
                                   std::optional<int> hovered, Play play);
    // How far item i's label shows: as far as its seat has come in (or not yet gone), and as faint as the
    // design's signature makes its glyph.
    static double labelOpacity(const DuziViewContext& context, const DuziExpansion& fan, int item, Play play);
    // The reveal of item i's piece of the fan's plate on the live ring: hidden until the item's turn
    // (fanDelay × its arrival position × stagger + fanLead × length after the fan came), then shown
    // over 0.03 s; shown throughout while the fan leaves, in the preview, and without motion.
    static double pieceRevealDelay(const DuziViewContext& context, const DuziExpansion& fan, int item);
    static double pieceReveal(const DuziViewContext& context, const DuziExpansion& fan, int item, Play play);
    // The mask that reveals the plate piece by piece (the items' outlines in white at their reveal),
    // in the ring's square; none once every piece is shown.
    static std::optional<Layer> pieceMask(const DuziViewContext& context, const DuziExpansion& fan,
                                          const std::vector<DuziSlotShape>& shapes, Play play);
    // The longest of the fan's item transitions on one side, seconds.
    static double span(const DuziViewContext& context, const DuziExpansion& fan, bool inserting);
};

} // namespace vorn
