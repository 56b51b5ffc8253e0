// The obsidian design: a glossy dome with pebbles pressed into it.

#include "duzi/designs/DuziDesignRecords.h"

namespace vorn::designs {

const DuziDesign& obsidian()
{
    static const DuziDesign design{
        .kind = DuziThemeKind::obsidian,
        .motionText =
            {
                .name = "Guide trace",
                .summary = "The guide circles draw themselves clockwise from twelve and each pebble swells where "
                    "the line reaches it. The fan's pebbles swell out of their parent one after another.",
            },
        .motion =
            {
                .openScale = 1,
                .openDuration = 0.16,
                .closeScale = 0.88,
                .closeDuration = 0.14,
                .layerDelay = 0.14,
                .layerScaleStep = 0,
                .guideTrace = true,
                .openCurve = DuziCurve::cubicOut,
                .fanCurve = DuziCurve::cubicOut,
                .fanRoute = DuziFanRoute::arcSpiral,
                .fanFadeShare = 0.3,
                .fanGlyphWithSeat = true,
                .fanOrder = DuziArrivalOrder::sequential,
                .fanFromParent = true,
                .fanScale = 0.4,
                .fanDuration = 0.11,
                .fanDelay = 0.008,
            },
        .geometry =
            {
                .staggersLayers = true,
            },
    };
    return design;
}

} // namespace vorn::designs
