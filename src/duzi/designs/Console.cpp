// The console design: a labelled wheel with a lit readout.

#include "duzi/designs/DuziDesignRecords.h"

namespace vorn::designs {

// No slot delay, slot spread or guide is set, so slotLag returns 0 and the seats of a layer get no
// stagger from it.
const DuziDesign& console()
{
    // The settled time grows with the layers, up to the cap noted at clockSettledPerLayer: 1.35 +
    // 2 × 0.17 = 1.69 s for three layers. Sequential fan turns are 0.047 s apart at stagger 1, so
    // the third fan seat starts at 0.094 s.
    static const DuziDesign design{
        .kind = DuziThemeKind::console,
        .motionText =
            {
                .name = "Boot",
                .summary = "A power-on self-test: the readout ring strikes first, flickering, then the cells check "
                    "in, each flickering on like a lamp with a status bar lighting at its rim, symbols last. "
                    "Going, they blink off and the ring goes last.",
            },
        .motion =
            {
                .closeScale = 0.97,
                .closeDuration = 0.21,
                .reversesClock = true,
                .clockSettled = 1.35,
                .clockSettledPerLayer = 0.17,
                .closeSpeed = 1.3,
                .fanReversesClock = true,
                .fanCloseSpeed = 1.6,
                .fanOrder = DuziArrivalOrder::sequential,
                .fanTravel = 0,
                .signature = DuziSignature::boot,
                .pace = 1.17,
                .fanScale = 0.8,
                .fanDuration = 0.17,
                .fanBounce = 0.3,
                .fanDelay = 0.047,
            },
        .geometry =
            {
                .hubFillsGap = true,
                .fansTouchRing = true,
            },
    };
    return design;
}

} // namespace vorn::designs
