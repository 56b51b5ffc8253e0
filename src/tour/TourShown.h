#pragma once
// What the spotlight shows for a step: one rectangle and corner radius per lit control, in the
// overlay's coordinates, and whether the first of them is a page pill of the bar.

#include "toolkit/layer/Box.h"

#include <vector>

namespace vorn {

struct TourShown {
    std::vector<Box> rects;
    std::vector<double> radii;
    bool sidebarFirst = false;

    // Within half a point everywhere: a control that shifts by less has not moved.
    bool nearlyEqual(const TourShown& other) const;
    friend bool operator==(const TourShown&, const TourShown&) = default;
};

} // namespace vorn
