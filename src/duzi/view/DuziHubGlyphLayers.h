#pragma once
// What the ring view's composition asks of the hub, caption and glyph code: the hub body, its sheen and
// shade, the close glyph with its hover looks, the hover effects (glow under the hovered seat or hub,
// the pointer light sunk into the rim, the halo design's echo, the preview's selection highlight), the
// glyph layer, the caption and the seats' text labels. The drawing itself lives in DuziHub,
// DuziCloseGlyph, DuziGlyphLayers (with DuziSlotGlyph), DuziNameCaption and DuziSeatLabels.

#include "duzi/view/DuziNameCaption.h"
#include "duzi/view/DuziViewContext.h"

#include <optional>

namespace vorn {

struct DuziHubGlyphLayers {
    // The hub drawn for the design in a square of `diameter`, centred on the view's frame.
    static Layer hubBody(const DuziViewContext& context, double diameter, double centreGlass);
    static std::optional<Layer> hubSheen(const DuziViewContext& context, double size);
    static std::optional<Layer> hubShade(const DuziViewContext& context, double size);
    static Layer closeGlyph(const DuziViewContext& context);
    static std::optional<Layer> hoverGlowLayer(const DuziViewContext& context);
    // The pointer light's glow where the ring's panel steers it; none while the light is off or out.
    static std::optional<Layer> pointerGlow(const DuziViewContext& context);
    static std::optional<Layer> sunkRimLight(const DuziViewContext& context);
    static std::optional<DuziDesignDrawing> haloEcho(const DuziViewContext& context);
    static std::optional<Layer> selectedHighlight(const DuziViewContext& context);
    static Layer glyphLayer(const DuziViewContext& context);
    static std::optional<DuziNameCaption::Built> caption(const DuziViewContext& context);
    static std::optional<Layer> slotLabels(const DuziViewContext& context);

    // The glow under a hovered seat: strength, spread and radius from the appearance and geometry.
    struct Glow {
        double strength = 0;
        double spread = 0;
        double radius = 0;
    };
    static Glow hoverGlowMeasures(const DuziViewContext& context);
    // The identity the hover glow is replaced under: "centre", "none" or "<layer>.<slot>".
    static std::string glowIdentity(const DuziViewContext& context);
    // The halo echo's seats and weights (empty when it draws nothing).
    static std::vector<std::pair<DuziSlotShape, double>> echoSeats(const DuziViewContext& context);
    // The close glyph's ink and edge.
    static std::pair<Rgba, Rgba> closeInkAndEdge(const DuziViewContext& context);
};

} // namespace vorn
