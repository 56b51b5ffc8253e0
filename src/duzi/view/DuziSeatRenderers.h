#pragma once
// The surfaces of one seat per design and the hover looks a seat draws itself. Each takes the seat
// (its inputs and measures), the outline and glass already drawn in the seat's frame, and returns its
// layer in that frame; none of them keeps state except through the seat's animated levels.

#include "duzi/view/DuziWedgeView.h"

#include <optional>
#include <vector>

namespace vorn {

struct DuziSeatSurface {
    const DuziWedgeView& seat;
    DuziSeatFrame& frame;
    Path outline;                        // the seat's outline in its frame
    Path glass;                          // the glass shape (squashed on halo glass) in its frame
    std::optional<DuziLiquidPlate> plate; // the seat glass plate, when drawn
    // Layers a renderer lays over the surface whose opacity follows the hover: the seat draws them
    // over its surface's raster, so their fades composite instead of rasterising the surface again.
    mutable std::vector<Layer> fadingOver{};

    DuziDesignPieces& pieces() const { return frame.pieces; }
    Layer plateLayer() const;            // the plate drawn, or an empty group
};

struct DuziSeatRenderers {
    // Original, Solaris, obsidian and halo.
    static Layer spotSeat(const DuziSeatSurface& surface);
    static Layer genericSeat(const DuziSeatSurface& surface);
    static Layer obsidianSeat(const DuziSeatSurface& surface);
    static Layer haloSeat(const DuziSeatSurface& surface);
    static Layer accentRim(const Path& outline, double scale);
    static std::optional<Layer> lightSeatShade(const DuziSeatSurface& surface);
    static Layer lightGlassHoverPad(const DuziSeatSurface& surface);
    static Layer originalGlowHover(const DuziSeatSurface& surface);
    static Layer obsidianGlowRing(const DuziSeatSurface& surface);
    static Layer haloChargeLight(const DuziSeatSurface& surface);

    // Chrome, ceramic, console and dial.
    static Layer chromeSeat(const DuziSeatSurface& surface);
    static Layer dialSeat(const DuziSeatSurface& surface);
    static Layer consoleSeat(const DuziSeatSurface& surface);
    static std::optional<Layer> glassSheen(const DuziSeatSurface& surface);
    static Layer ceramicSeat(const DuziSeatSurface& surface);
    // The share of a chrome seat's sweep that its lit edge's leading fade covers.
    static double leadingFadeShare(double sweep);
};

} // namespace vorn
