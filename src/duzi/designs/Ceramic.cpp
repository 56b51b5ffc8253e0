// The ceramic design: a matte body with its icons straight on it.

#include "duzi/designs/DuziDesignRecords.h"

namespace vorn::designs {

// The record is built on the first call and lives until the program ends, so DuziDesigns::all can
// keep its address.
const DuziDesign& ceramic()
{
    // Fields not named here keep the defaults of DuziDesignProfile: openBounce stays 0, so seats
    // arrive on a curve rather than a spring, and fanPace stays 0, so the fan clock runs at pace,
    // 1.7. The negative layerScaleStep makes hiddenPose start outer layers larger: 1.08 + 0.03 =
    // 1.11 for layer 1.
    static const DuziDesign design{
        .kind = DuziThemeKind::ceramic,
        .motionText =
            {
                .name = "Glint",
                .summary = "The body is still and dark. One arc of light travels once round its polished rim, quick "
                    "at first and then slowing, and each symbol comes up out of soft focus as it passes. The "
                    "centre arrives as the circle closes. The fan's pods are crossed by the same light, one "
                    "after another.",
            },
        .motion =
            {
                .openScale = 1.08,
                .openDuration = 0.28,
                .closeScale = 0.96,
                .closeDuration = 0.24,
                .layerDelay = 0.06,
                .layerScaleStep = -0.03,
                .reversesClock = true,
                .clockSettled = 1.1,
                .closeSpeed = 1.6,
                .fanTravel = 0.9,
                .signature = DuziSignature::glint,
                .pace = 1.7,
                .fanScale = 0.8,
                .fanDuration = 0.115,
                .fanBounce = 0.22,
                .fanDelay = 0.008,
            },
    };
    return design;
}

} // namespace vorn::designs
