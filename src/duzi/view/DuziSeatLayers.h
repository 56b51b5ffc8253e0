#pragma once
// What the ring view's composition asks of the seat code: the plate and its backing, the seats of every
// layer (their silhouettes as one mask, and each seat with its arrival), the seat cut-out, the ring's
// glow colour, the hover glow at the hub or a ceramic seat, the selection highlight of the preview and
// the seats' accessibility elements. Each seat is a DuziWedgeView drawn by its design's renderer; the
// plate is DuziPlate's.

#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewContext.h"
#include "duzi/view/DuziViewPlacement.h"
#include "duzi/view/DuziWedgeView.h"
#include "model/DuziAction.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct DuziSeatLayers {
    // The ring plate (under the seats), in the view's frame.
    static std::optional<Layer> plate(const DuziViewContext& context);
    // The outline of the plate: the seats' union or a circle, per design and glass.
    static Path backingShape(const DuziViewContext& context);
    // A white silhouette of every seat, each fading with its arrival (a mask for what arrives with the
    // seats); framed: with the hub covered too.
    static Layer seatsLayer(const DuziViewContext& context, bool framed);
    // The seat view of one ring seat with every input its builder fills.
    static DuziWedgeView wedge(const DuziViewContext& context, int layer, int slot, const DuziAction& action,
                               double bloomRadius, Rgba bloomColour);
    // One ring seat with its arrival pose, opacity and signature pieces, in the view's frame; animating
    // while its arrival or a hover look still moves.
    static DuziDesignDrawing duziSeat(const DuziViewContext& context, int layer, int slot, const DuziAction& action,
                          bool liquidGlass, double hoverGlowRadius, Rgba glowColour, DuziThemeKind glowDesign);
    // Every seat's kept pictures of the original glow's hover steps, in the view's frame, for warming
    // before a hover needs them (empty for other looks).
    static Layer hoverStepPictures(const DuziViewContext& context);
    // The same as a tree of the view's frame size, ready for a renderer's warm.
    static LayerTree hoverStepTree(const DuziViewContext& context);
    // A full rectangle with the union of the seats cut out.
    static Layer seatCutOutMask(const DuziViewContext& context);
    static Rgba glowColour(const DuziViewContext& context);
    // The name a seat's levels, poses and pictures are kept under ("layer.slot"): the plate's tile of a
    // seat reads the seat's own arrival and pose by it.
    static std::string seatName(int layer, int slot);
    // How far a seat's outline reaches from `point` (the seat's anchor, from the ring's centre): its band's
    // farthest corner, which the rounded outline stays within. The seat and its plate tile snap their
    // opening scale to rest by it, so both must ask with the same reach or one scales while the other,
    // under or over it, already rests.
    static double signatureReach(const DuziSeatBand& band, DuziPoint point);
    // The halo aurora, the hub glow and the ceramic seat glow of a hovered seat or hub.
    static std::optional<Layer> hoverGlow(const DuziViewContext& context, std::optional<DuziSlotIndex> seat,
                                          bool hubHovered, double strength, double spread, double radius);
    // The settings preview's highlight of a selected seat's outline.
    static Layer selectionHighlight(const DuziViewContext& context, const DuziSlotShape& shape);
    // One element per ring seat: its slot's title, a button whose default action is `onActivate`.
    static std::vector<DuziAccessibleElement> seatElements(const DuziViewContext& context);
    // Whether the ring's seats are hidden before they arrive (and so fade in).
    static bool seatsHidden(const DuziViewContext& context);
    // The metal layers' arrival: a factor of 0 or 1 and the animation it travels with.
    static double layerArrivalFactor(const DuziViewContext& context);
    static std::optional<Animation> layerArrivalAnimation(const DuziViewContext& context);
};

} // namespace vorn
