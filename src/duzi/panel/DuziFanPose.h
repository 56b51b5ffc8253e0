#pragma once
// The pose of a fan seat at one end of its transition: scale and turn about `anchor`, then move by
// `shift` and `rise`. The view applies `transform` to the seat's content.

#include "duzi/panel/DuziAffine.h"
#include "duzi/panel/DuziPoint.h"

namespace vorn {

struct DuziFanPose {
    double scale = 1;
    double rotation = 0; // degrees
    double rise = 0;     // extra y offset, points
    DuziSize shift;
    DuziUnitPoint anchor = DuziUnitPoint::center();

    // The identity pose with the same anchor: where a transition from this pose ends.
    DuziFanPose identity() const { return {1, 0, 0, {}, anchor}; }
    DuziAffine transform(DuziSize bounds) const;

    friend bool operator==(const DuziFanPose&, const DuziFanPose&) = default;
};

} // namespace vorn
