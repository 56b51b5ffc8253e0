#pragma once
// A control the welcome tour can point at: the tour's name for it, the corner radius of the highlight
// it draws around it and how far that highlight reaches beyond the control. The tour owns the list
// of names; the kit only carries them to whoever listens.

#include "toolkit/layer/Vec2.h"

#include <string>

namespace vorn {

struct TourTargetMark {
    std::string target;
    double cornerRadius = 0;
    Vec2 outset{0, 0};
    friend bool operator==(const TourTargetMark&, const TourTargetMark&) = default;
};

} // namespace vorn
