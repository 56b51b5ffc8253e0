// The original design: frosted glass pieces with a lit edge.

#include "duzi/designs/DuziDesignRecords.h"

namespace vorn::designs {

const DuziDesign& original()
{
    static const DuziDesign design{
        .kind = DuziThemeKind::original,
        .motionText =
            {
                .name = "Awaken",
                .summary = "The ring is there from the first frame, asleep. A wave leaves the centre and travels "
                    "out through the layers; each seat lifts and lights as the crest passes, then settles, "
                    "and its symbol wakes with it. Going, it falls back asleep.",
            },
        .motion =
            {
                .closeScale = 0.96,
                .closeDuration = 0.22,
                .reversesClock = true,
                .closeSpeed = 3.3,
                .fanOrder = DuziArrivalOrder::sequential,
                .signature = DuziSignature::awaken,
                .pace = 2,
                .fanPace = 3,
                .fanScale = 0.84,
                .fanDuration = 0.2,
                .fanBounce = 0.5,
                .fanDelay = 0.025,
            },
    };
    return design;
}

} // namespace vorn::designs
