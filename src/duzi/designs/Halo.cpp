// The halo design: glowing capsule arcs round a dark hub.

#include "duzi/designs/DuziDesignRecords.h"

namespace vorn::designs {

const DuziDesign& halo()
{
    static const DuziDesign design{
        .kind = DuziThemeKind::halo,
        .motionText =
            {
                .name = "Unzip",
                .summary = "The arcs start stacked at twelve and slide apart round the ring, meeting at six. The "
                    "fan's arcs slide out of their parent.",
            },
        .motion =
            {
                .openScale = 1,
                .openDuration = 0.363,
                .closeScale = 1,
                .closeDuration = 0.363,
                .layerDelay = 0.04,
                .layerScaleStep = 0,
                .slotOrder = DuziArrivalOrder::fromTop,
                .slotCollapse = DuziSlotCollapse::toTop,
                .openCurve = DuziCurve::cubicOut,
                .hiddenOpacity = 0.55,
                .slotSpread = 0.198,
                .fanCurve = DuziCurve::cubicOut,
                .fanRoute = DuziFanRoute::arcSameRadius,
                .fanFadeShare = 0.6,
                .fanGlyphWithSeat = true,
                .fanSeatTranslates = true,
                .fanStartProgress = 0.55,
                .mirrorsOnClose = true,
                .mirrorSpeed = 1 / 0.65,
                .closeFade = 0.1,
                .fanTravel = 0,
                .fanFromParent = true,
                .fanScale = 1,
                .fanDuration = 0.18,
                .fanDelay = 0.02,
            },
    };
    return design;
}

} // namespace vorn::designs
