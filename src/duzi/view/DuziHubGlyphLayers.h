#pragma once
// What the ring view's composition asks of the hub, caption and glyph code: the hub body, its sheen and
// shade, the close glyph with its hover looks, the hover effects and the glyph layer, the caption and
// the seats' text labels. Until the hub and glyph issue replaces DuziProvisionalHubGlyphLayers.cpp, a hub
// disc with a plain cross and the slot titles stand in.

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
    static std::optional<Layer> sunkRimLight(const DuziViewContext& context);
    static std::optional<Layer> haloEcho(const DuziViewContext& context);
    static std::optional<Layer> selectedHighlight(const DuziViewContext& context);
    static Layer glyphLayer(const DuziViewContext& context);
    static std::optional<Layer> caption(const DuziViewContext& context);
    static std::optional<Layer> slotLabels(const DuziViewContext& context);
};

} // namespace vorn
