#pragma once
// Shows a seat or layer in a DuziPose: scale about `anchor`, turn about the view's centre (always the
// centre, whatever the anchor), move by the rise. Blur, flash and opacity are applied by the view
// itself (DuziArrivalFx and an opacity).

#include "duzi/panel/DuziAffine.h"
#include "duzi/designs/DuziPose.h"

namespace vorn {

struct DuziPoseEffect {
    DuziPose pose;
    DuziUnitPoint anchor = DuziUnitPoint::center();

    DuziAffine transform(DuziSize bounds) const;
    // The same about points of the content's own space: scaled about `anchor`, turned about `centre`.
    static DuziAffine transform(const DuziPose& pose, DuziPoint anchor, DuziPoint centre);
};

} // namespace vorn
