#include "duzi/designs/pieces/DuziDesignKit.h"

#include "duzi/designs/pieces/DuziAnnulus.h"
#include "duzi/designs/pieces/DuziChromeCentre.h"
#include "duzi/designs/pieces/DuziChromeSeatHover.h"
#include "duzi/designs/pieces/DuziChromeShapes.h"
#include "duzi/designs/pieces/DuziGlassChrome.h"
#include "duzi/designs/pieces/DuziGlow.h"
#include "duzi/designs/pieces/DuziLiquidPlate.h"
#include "duzi/designs/pieces/DuziMarkGlyphs.h"
#include "duzi/designs/pieces/DuziMetalEdgeLayer.h"
#include "duzi/designs/pieces/DuziOrnaments.h"
#include "duzi/designs/pieces/DuziPaints.h"
#include "duzi/designs/pieces/DuziSignatureMarks.h"
#include "duzi/designs/pieces/DuziSignatureModifiers.h"
#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/HaloPieces.h"
#include "toolkit/layer/KeptMemo.h"
#include "toolkit/layer/KeptPathBytes.h"

namespace vorn {

namespace {

// A ring asks for every seat's outline on every build, though seats rarely move or change shape, and
// a seat whose inner edge follows the centre's outline is traced vertex by vertex: the last few are
// kept, per thread. The outline is made from the shape and rectangle alone (no setting of the kit is
// read), so those two, compared field by field, are the whole key.
Path seatPath(const DuziSlotShape& shape, Box rect)
{
    struct Traced {
        DuziSlotShape shape{};
        Box rect{};
        bool operator==(const Traced&) const = default;
    };
    // A three-layer ring of twelve asks for 72 outlines a frame (in the ring's square and in the view's
    // frame): a store smaller than that replaces every outline before it is asked for again.
    thread_local KeptMemo<Traced, Path> traced("seat outlines", 128, keptPathBytes<Traced>);
    return traced.get(Traced{shape, rect}, [&] { return duziSlotShapePath(shape, rect); });
}

} // namespace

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
    if (const auto* seat = std::get_if<DuziSlotShape>(&shape)) return seatPath(*seat, rect);
    if (std::holds_alternative<DuziChromeOpeningShape>(shape)) return duziChromeOpeningPath(rect);
    if (std::holds_alternative<DuziChromeBandShape>(shape)) return duziChromeBandPath(rect);
    if (const auto* annulus = std::get_if<DuziAnnulusShape>(&shape)) return annulusPath(*annulus, rect);
    if (auto ornament = duziOrnamentPath(shape, rect)) return std::move(*ornament);
    if (auto halo = haloShapePath(shape, rect)) return *halo;
    return plain_.path(shape, rect);
}

DuziDesignDrawing DuziDesignKit::draw(const DuziDesignView& view, const DuziDesignFrame& frame)
{
    if (const auto* disc = std::get_if<DuziGlowDisc>(&view)) return {duziGlowDiscLayer(*disc), false, std::nullopt};
    if (const auto* mark = std::get_if<VornMarkGlyph>(&view))
        return {duziVornMarkLayer(mark->size, Rgba{1, 1, 1, 1}, vornMarkImage()), false, std::nullopt};
    if (std::holds_alternative<AdobeMarkGlyph>(view)) return {}; // no image ships: nothing, no room
    if (isSignatureMark(view)) return {drawSignatureMark(view), false, std::nullopt};
    if (const auto* shadow = std::get_if<DuziContactShadow>(&view)) return {contactShadowLayer(*shadow), false, std::nullopt};
    if (const auto* centre = std::get_if<DuziChromeCentre>(&view)) return duziChromeCentre(*centre, frame);
    if (const auto* hover = std::get_if<DuziChromeSeatHover>(&view)) return duziChromeSeatHover(*hover, frame);
    if (const auto* edge = std::get_if<DuziMetalEdge>(&view)) return duziMetalEdgeDrawing(*edge, frame.environment);
    if (const auto* plate = std::get_if<DuziLiquidPlate>(&view))
        return {duziLiquidPlateLayer(*plate, frame.environment), false, std::nullopt};
    if (auto ornament = drawDuziOrnament(view, frame)) return std::move(*ornament);
    if (auto halo = drawHaloView(view, frame)) return std::move(*halo);
    return plain_.draw(view, frame);
}

DuziDesignDrawing DuziDesignKit::apply(const DuziDesignModifier& modifier, DuziDesignDrawing content,
                                       const DuziDesignFrame& frame)
{
    if (isSignatureModifier(modifier)) return applySignature(modifier, std::move(content));
    if (const auto* cutOut = std::get_if<DuziChromeCentreCutOut>(&modifier))
        return duziChromeCentreCutOut(*cutOut, std::move(content));
    if (const auto* chrome = std::get_if<DuziGlassChrome>(&modifier))
        return duziGlassChromeApply(*chrome, std::move(content), frame.environment);
    if (auto ornament = applyDuziOrnament(modifier, content, frame)) return std::move(*ornament);
    if (auto halo = applyHaloModifier(modifier, content, frame)) return std::move(*halo);
    return plain_.apply(modifier, std::move(content), frame);
}

} // namespace vorn
