#include "duzi/designs/pieces/DuziOrnaments.h"

#include "duzi/designs/pieces/DuziConsoleHalo.h"
#include "duzi/designs/pieces/DuziDialSeatHover.h"
#include "duzi/designs/pieces/DuziDialTicks.h"
#include "duzi/designs/pieces/DuziEdgeHovers.h"
#include "duzi/designs/pieces/DuziSeatBloom.h"
#include "duzi/designs/pieces/DuziSunkRimLight.h"
#include "duzi/designs/pieces/ObsidianOrbitSweep.h"
#include "duzi/designs/pieces/SolarisMover.h"
#include "duzi/designs/pieces/SolarisOrbitTrail.h"
#include "duzi/designs/pieces/SolarisSun.h"
#include "duzi/designs/pieces/SolarisSunlitFace.h"

namespace vorn {

std::optional<DuziDesignDrawing> drawDuziOrnament(const DuziDesignView& view, const DuziDesignFrame& frame)
{
    return std::visit(
        [&](const auto& v) -> std::optional<DuziDesignDrawing> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, SolarisSun>) return drawSolarisSun(v, frame);
            else if constexpr (std::is_same_v<V, SolarisSunlitFace>) return drawSolarisSunlitFace(v, frame);
            else if constexpr (std::is_same_v<V, SolarisOrbitTrail>) return drawSolarisOrbitTrail(v, frame);
            else if constexpr (std::is_same_v<V, SolarisMover>) return drawSolarisMover(v, frame);
            else if constexpr (std::is_same_v<V, DuziSunkRimLight>) return drawDuziSunkRimLight(v, frame);
            else if constexpr (std::is_same_v<V, ObsidianOrbitSweep>) return drawObsidianOrbitSweep(v, frame);
            else if constexpr (std::is_same_v<V, DuziConsoleHalo>) return drawDuziConsoleHalo(v, frame);
            else if constexpr (std::is_same_v<V, DuziDialTicks>) return drawDuziDialTicks(v);
            else if constexpr (std::is_same_v<V, DuziDialSeatHover>) return drawDuziDialSeatHover(v, frame);
            else if constexpr (std::is_same_v<V, DuziSeatBloom>) return drawDuziSeatBloom(v, frame);
            else if constexpr (std::is_same_v<V, DuziEdgeCentreHover>) return drawDuziEdgeCentreHover(v, frame);
            else if constexpr (std::is_same_v<V, DuziEdgeDiscHover>) return drawDuziEdgeDiscHover(v, frame);
            else return std::nullopt;
        },
        view);
}

std::optional<DuziDesignDrawing> applyDuziOrnament(const DuziDesignModifier& modifier, DuziDesignDrawing& content,
                                                   const DuziDesignFrame& frame)
{
    if (const auto* feel = std::get_if<ObsidianHubHoverFeel>(&modifier))
        return applyObsidianHubHoverFeel(*feel, std::move(content), frame);
    return std::nullopt;
}

std::optional<Path> duziOrnamentPath(const DuziDesignShape& shape, Box rect)
{
    if (const auto* centred = std::get_if<DuziCenteredShape>(&shape)) return duziCenteredShapePath(*centred, rect);
    return std::nullopt;
}

} // namespace vorn
