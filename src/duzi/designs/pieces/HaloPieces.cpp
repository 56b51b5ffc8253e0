#include "duzi/designs/pieces/HaloPieces.h"

#include "duzi/designs/pieces/HaloAurora.h"
#include "duzi/designs/pieces/HaloChargeEcho.h"
#include "duzi/designs/pieces/HaloChargeLight.h"
#include "duzi/designs/pieces/HaloConceptFx.h"
#include "duzi/designs/pieces/HaloLightWithArcs.h"
#include "duzi/designs/pieces/HaloSpillLayer.h"
#include "duzi/designs/pieces/HaloSquash.h"

namespace vorn {

std::optional<DuziDesignDrawing> drawHaloView(const DuziDesignView& view, const DuziDesignFrame& frame)
{
    if (const auto* light = std::get_if<HaloChargeLight>(&view)) return haloChargeLight(*light, frame);
    if (const auto* echo = std::get_if<HaloChargeEcho>(&view)) return haloChargeEcho(*echo, frame);
    if (const auto* spill = std::get_if<HaloSpillLayer>(&view)) return haloSpillLayer(*spill, frame);
    if (const auto* aurora = std::get_if<HaloAuroraFx>(&view)) return haloAuroraFx(*aurora, frame);
    if (const auto* look = std::get_if<HaloConceptFx>(&view)) return haloConceptFx(*look, frame);
    return std::nullopt;
}

std::optional<DuziDesignDrawing> applyHaloModifier(const DuziDesignModifier& modifier, DuziDesignDrawing& content,
                                                   const DuziDesignFrame& frame)
{
    if (const auto* arcs = std::get_if<HaloLightWithArcs>(&modifier)) return haloLightWithArcs(*arcs, std::move(content), frame);
    if (const auto* glass = std::get_if<HaloGlassSquashLayers>(&modifier)) return haloGlassSquashLayers(*glass, std::move(content));
    if (const auto* squash = std::get_if<HaloChargeSquashSmooth>(&modifier))
        return haloChargeSquashSmooth(*squash, std::move(content), frame);
    return std::nullopt;
}

std::optional<Path> haloShapePath(const DuziDesignShape& shape, Box rect)
{
    if (const auto* squashed = std::get_if<HaloSquashedShape>(&shape)) return haloSquashedShapePath(*squashed, rect);
    return std::nullopt;
}

} // namespace vorn
