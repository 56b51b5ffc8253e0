#pragma once
// The ring view's staged animations: the clock of a design's signature effect (0 at the start of the
// opening, 1.7 settled; its counter 0 → 1 while it fades on close) and, for designs with a signature,
// the life of the open fan, whose own clock runs forward when it opens and fades or runs backwards
// before it may disappear. Also the values derived from them that the layers read: the fan that should
// be open and the one drawn, the current signature time and counter, the ring's arrival phase and pose,
// and the largest layer's slot count. Each staged sequence carries a generation; a step of an older one
// finds a newer generation when its time comes and does nothing.

#include "duzi/designs/DuziPose.h"
#include "duzi/panel/DuziArrivalPhase.h"
#include "duzi/panel/DuziExpansion.h"

#include <optional>

namespace vorn {

struct DuziViewContext;
class DuziViewState;

struct DuziViewStaging {
    static std::optional<DuziExpansion> activeExpansion(const DuziViewContext& context);
    static std::optional<DuziExpansion> shownExpansion(const DuziViewContext& context);
    static double currentSigT(const DuziViewContext& context);
    static double currentSigC(const DuziViewContext& context);
    static DuziArrivalPhase arrivalPhase(const DuziViewContext& context);
    static DuziPose duziPose(const DuziViewContext& context);
    static int largestLayerCount(const DuziViewContext& context);
    // Whether the hub and the close glyph receive the signature centre modifier.
    static bool hasCentreSignature(const DuziViewContext& context);

    // The fan change handler, with the newly observed fan.
    static void stageFan(DuziViewState& state, const std::optional<DuziExpansion>& next);
    static void startSignatureClock(DuziViewState& state);

    // The settled value of the fan clock for n items: min(0.6 + 0.07 × max(n − 1, 0), 1.2).
    static double fanSettle(int items);
};

} // namespace vorn
