// The solaris design: planets on orbits round a sun.

#include "duzi/designs/DuziDesignRecords.h"

namespace vorn::designs {

const DuziDesign& solaris()
{
    static const DuziDesign design{
        .kind = DuziThemeKind::solaris,
        .motionText =
            {
                .name = "Alignment",
                .summary = "Every planet starts on one line out from the sun, then swings round to its own place. "
                    "Moons start in line and fan out.",
            },
        .motion =
            {
                .openScale = 1,
                .openDuration = 0.63,
                .closeScale = 1,
                .closeDuration = 0.63,
                .layerDelay = 0,
                .layerScaleStep = 0,
                .slotCollapse = DuziSlotCollapse::toRay,
                .openCurve = DuziCurve::cubicInOut,
                .openHold = 0.22,
                .hiddenOpacity = 1,
                .layerTurns = 1,
                .fanCurve = DuziCurve::cubicInOut,
                .fanRoute = DuziFanRoute::curl,
                .fanTwist = 60,
                .fanFadeShare = 0.2,
                .fanGlyphWithSeat = true,
                .reversesOnClose = true,
                .fanOrder = DuziArrivalOrder::sequential,
                .fanFromParent = true,
                .fanScale = 1,
                .fanDelay = 0.037,
            },
        .geometry =
            {
                .layerThickness = 96,
                .layerGap = 3,
                .orbits = true,
            },
    };
    return design;
}

} // namespace vorn::designs
