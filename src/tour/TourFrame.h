#pragma once
// Where a marked control stands while the tour runs: its rectangle in the tour's space (the settings
// content, in content units), the corner radius its highlight uses (infinity: a capsule) and how far
// the highlight reaches beyond it on each side.

#include "toolkit/layer/Box.h"
#include "toolkit/layer/Vec2.h"

namespace vorn {

struct TourFrame {
    Box rect;
    double radius = 0;
    Vec2 outset{0, 0};
    friend bool operator==(const TourFrame&, const TourFrame&) = default;
};

} // namespace vorn
