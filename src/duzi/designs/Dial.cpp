// The dial design: sectors, seams and ticks round a faceted centre.

#include "duzi/designs/DuziDesignRecords.h"

namespace vorn::designs {

// With mirrorsOnClose the departure times come from mirrorLag, which turns the arrival lags round,
// so a change to slotDelay, layerDelay or openDuration alters the close as well.
const DuziDesign& dial()
{
    // At stagger 1 slotLagCap takes hold from turn 12: 11 × 0.045 = 0.495 s passes, 12 × 0.045 =
    // 0.54 s becomes 0.5. A layerGap of 0 is a set optional, so it replaces the classic gap
    // instead of falling back to it.
    static const DuziDesign design{
        .kind = DuziThemeKind::dial,
        .motionText =
            {
                .name = "Bezel click",
                .summary = "The sectors click in one after another while the tick ring ratchets a notch at a time. "
                    "The fan's sectors ratchet in one by one.",
            },
        .motion =
            {
                .openScale = 1,
                .openDuration = 0.2,
                .closeScale = 0.96,
                .closeDuration = 0.14,
                .layerDelay = 0.03,
                .layerScaleStep = 0,
                .slotDelay = 0.045,
                .slotDip = -0.1,
                .slotLagCap = 0.5,
                .instantAppear = true,
                .fanFadeShare = 0.15,
                .fanGlyphWithSeat = true,
                .mirrorsOnClose = true,
                .ratchetSteps = 10,
                .fanOrder = DuziArrivalOrder::sequential,
                .fanTravel = 0,
                .fanScale = 1.1,
                .fanDuration = 0.2,
                .fanDelay = 0.045,
            },
        .geometry =
            {
                .layerGap = 0,
                .fansTouchRing = true,
                .hasTickRing = true,
            },
    };
    return design;
}

} // namespace vorn::designs
