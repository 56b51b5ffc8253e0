// The chrome design: flat labelled segments round a chrome centre.

#include "duzi/designs/DuziDesignRecords.h"

namespace vorn::designs {

// Fields must be named in the order DuziDesign and its parts declare them, or the designated
// initialisers do not compile.
const DuziDesign& chrome()
{
    // With fanDelay 0, the delay in fanOpening no longer depends on a seat's turn: the whole fan
    // starts after fanLead, 0.09 s at length 1. fanClockPace returns 1.23 here, because a fanPace
    // above 0 takes the place of pace.
    static const DuziDesign design{
        .kind = DuziThemeKind::chrome,
        .motionText =
            {
                .name = "Trace",
                .summary = "The ring is first drawn in a single line of silver light: every outline traces itself, "
                    "the metal fills in behind the line, and the line cools into the seat's edge. Then the "
                    "symbols arrive. The fan is traced the same way.",
            },
        .motion =
            {
                .closeScale = 0.97,
                .closeDuration = 0.23,
                .fanTravel = 0,
                .signature = DuziSignature::trace,
                .pace = 1.5,
                .fanPace = 1.23,
                .fanLead = 0.09,
                .fanGlyphLag = 0.09,
                .fanScale = 0.96,
                .fanDuration = 0.13,
                .fanBounce = 0.3,
                .fanDelay = 0,
            },
        .geometry =
            {
                .hubHitBoost = 1.4,
            },
    };
    return design;
}

} // namespace vorn::designs
