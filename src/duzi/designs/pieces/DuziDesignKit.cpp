#include "duzi/designs/pieces/DuziDesignKit.h"

#include "duzi/designs/pieces/DuziChromeShapes.h"
#include "duzi/designs/pieces/DuziGlow.h"
#include "duzi/designs/pieces/DuziMarkGlyphs.h"
#include "duzi/designs/pieces/DuziPaints.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/HaloPieces.h"

namespace vorn {

DuziDesignKit::DuziDesignKit() : accent_(kDuziDefaultAccent) {}

DuziPaint DuziDesignKit::paint(DuziThemeKind design, DuziPaintVariant variant) const
{
    switch (variant) {
    case DuziPaintVariant::light: return duziDesignPaint(design, false, accent_);
    case DuziPaintVariant::dark: return duziDesignPaint(design, true, accent_);
    case DuziPaintVariant::metal: break;
    }
    return duziMetalPaint();
}

Path DuziDesignKit::path(const DuziDesignShape& shape, Box rect) const
{
    if (const auto* seat = std::get_if<DuziSlotShape>(&shape)) return duziSlotShapePath(*seat, rect);
    if (std::holds_alternative<DuziChromeOpeningShape>(shape)) return duziChromeOpeningPath(rect);
    if (std::holds_alternative<DuziChromeBandShape>(shape)) return duziChromeBandPath(rect);
    if (auto halo = haloShapePath(shape, rect)) return *halo;
    return plain_.path(shape, rect);
}

DuziDesignDrawing DuziDesignKit::draw(const DuziDesignView& view, const DuziDesignFrame& frame)
{
    if (const auto* disc = std::get_if<DuziGlowDisc>(&view)) return {duziGlowDiscLayer(*disc), false, std::nullopt};
    if (const auto* mark = std::get_if<VornMarkGlyph>(&view))
        return {duziVornMarkLayer(mark->size, Rgba{1, 1, 1, 1}, vornMarkImage()), false, std::nullopt};
    if (std::holds_alternative<AdobeMarkGlyph>(view)) return {}; // no image ships: nothing, no room
    if (auto halo = drawHaloView(view, frame)) return std::move(*halo);
    return plain_.draw(view, frame);
}

DuziDesignDrawing DuziDesignKit::apply(const DuziDesignModifier& modifier, DuziDesignDrawing content,
                                       const DuziDesignFrame& frame)
{
    if (auto halo = applyHaloModifier(modifier, content, frame)) return std::move(*halo);
    return plain_.apply(modifier, std::move(content), frame);
}

} // namespace vorn
