#pragma once
// The numbers every fan layer is drawn from, kept apart from the drawing so they can be checked alone:
// each item's band and outline per design, which plate the fan gets, the black shade over fan glass,
// the rectangle an open fan covers, the Solaris tether's strokes, the console rail's span and the halo
// echo's per-item delays. Pure functions of the fan, the geometry and the look.

#include "duzi/panel/DuziExpansion.h"
#include "duzi/panel/DuziGeometry.h"
#include "duzi/panel/SolarisMoons.h"
#include "duzi/view/DuziDesignPieces.h"
#include "duzi/view/DuziViewLook.h"
#include "toolkit/layer/Box.h"

#include <optional>
#include <utility>
#include <vector>

namespace vorn {

struct DuziFanShapes {
    // How many items the fan holds, and item i (none out of range): as DuziExpansion::items() counts
    // them, without copying every item's action, which a frame asks for many times per item.
    static int itemCount(const DuziExpansion& fan);
    static const DuziAction* itemAt(const DuziExpansion& fan, int item);

    // The outline of item `item` of `count` in `fan`, for `design`; none out of range.
    static std::optional<DuziSlotShape> itemShape(DuziThemeKind design, const DuziGeometry& geometry,
                                                  const DuziExpansion& fan, int item, int count);
    // Every item's outline, in item order.
    static std::vector<DuziSlotShape> itemShapes(DuziThemeKind design, const DuziGeometry& geometry, const DuziExpansion& fan);

    // Whether the fan's plate is drawn at all (dark paint, grouped look, no liquid glass, and a design
    // whose fan reads as a dark plate).
    static bool fanPlateDark(const DuziViewLook& look);
    // The opacity of the black shade over the fan's glass.
    static double fanPlateShade(const DuziViewLook& look);
    // Console and dial fans on liquid glass draw their plate in the seats.
    static bool fanGlassConsoleOrDial(const DuziViewLook& look);

    // Which plate an open fan gets.
    enum class Plate {
        none,             // the plate is not drawn (fanPlateDark fails)
        signaturePieces,  // one piece per item, each under the fan-seat signature
        hidden,           // the live ring's own seats carry the look; no plate of its own
        bodyTopToBottom,  // the plate body over the items' union, gradient top to bottom
        bodyOverBounds,   // the plate body over the union, gradient over the fan's bounds
    };
    static Plate plate(const DuziViewLook& look);
    // The gradient's reach over the fan's height for the bounded form: 1.9 for console and original
    // plates, 1 for the others.
    static double boundsGradientReach(int plateStyle);

    // How many steps the fan's rectangle samples along a span (degrees): floor(span / 3), at least 4
    // when that is below 5.
    static int reachSteps(double span);
    // The rectangle (ring-centred, y down) covered by a fan band from `start` over `span` degrees.
    static Box reachBox(double start, double span, double inner, double outer);

    // The Solaris tether: strokes from the planet's rim towards the hub and, with a fork, on to the two
    // nearest moons, ending 16.75 × scale short of their centres. Ring coordinates.
    struct Stroke {
        Vec2 from;
        Vec2 to;
        friend bool operator==(const Stroke&, const Stroke&) = default;
    };
    static std::vector<Stroke> tether(const SolarisMoons& moons, double scale);

    // The console rail's arc, degrees: centre ∓ (half the span + 4).
    static std::pair<double, double> consoleRail(double centreAngle, double itemWidth, int count);
    // The rail cut into strips across the longer side of its box, each kept as a small picture of its
    // own: one picture of the whole arc is mostly clear box, composited every frame the fan is open.
    // Strips meet on even whole points, so at whole pixel ratios no pixel is shared and none is
    // composited twice. A strip's runs are the parts of the polyline `points` that reach within
    // `margin` of it, each going on to a point beyond that: a stroke and its blur inside the strip
    // come out as the whole line's would.
    struct RailStrip {
        Box clip;
        std::vector<std::vector<Vec2>> runs;
    };
    static std::vector<RailStrip> railStrips(const std::vector<Vec2>& points, double margin, double stripLength);

    // The halo echo's weight of every item but the hovered one: |i − h| × 0.11 + 0.38; empty when the
    // hovered item is out of range or the fan has one item.
    static std::vector<std::pair<int, double>> echoWeights(int count, int hovered);
};

} // namespace vorn
