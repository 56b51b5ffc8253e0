#pragma once
// What the ring view's composition asks of the seat code: the plate and its backing, the seats of every
// layer, one seat, the seat cut-out, the ring's glow colour and the hover glow. Until the seat issue
// replaces DuziProvisionalSeatLayers.cpp, a plain plate disc in the paint's disc colours and each seat's
// outline in its face colours (lit when hovered) with the slot's title stand in.

#include "duzi/view/DuziViewContext.h"
#include "model/DuziAction.h"

#include <optional>

namespace vorn {

struct DuziSeatLayers {
    // The ring plate (under the seats), in the view's frame.
    static std::optional<Layer> plate(const DuziViewContext& context);
    // The outline of the plate: the seats' union or a circle, per design and glass.
    static Path backingShape(const DuziViewContext& context);
    // The seats of every layer as one layer (also a mask for what arrives with the seats).
    static Layer seatsLayer(const DuziViewContext& context, bool framed);
    // One ring seat with its arrival pose.
    static Layer duziSeat(const DuziViewContext& context, int layer, int slot, const DuziAction& action,
                          bool liquidGlass, double hoverGlowRadius, Rgba glowColour, DuziThemeKind glowDesign);
    // A full rectangle with the union of the seats cut out.
    static Layer seatCutOutMask(const DuziViewContext& context);
    static Rgba glowColour(const DuziViewContext& context);
    // The glow under a hovered seat or the hub.
    static std::optional<Layer> hoverGlow(const DuziViewContext& context, std::optional<DuziSlotIndex> seat,
                                          bool hubHovered, double strength, double spread, double radius);
};

} // namespace vorn
