#pragma once
// The two holes the tour's veil can cut, as one value that animates field by field: a step with one
// lit control puts both holes on it, a step with none shrinks both to a point at the overlay's centre,
// so moving between steps always has somewhere to travel from and to.

#include "toolkit/layer/Box.h"

#include <optional>
#include <vector>

namespace vorn {

struct SpotlightSlots {
    Box a;
    Box b;
    double ra = 12;
    double rb = 12;

    // The way between two slot values, `t` from 0 (this) to 1 (`to`), each field on its own. Sizes
    // that overshoot below zero stay at zero.
    SpotlightSlots lerp(const SpotlightSlots& to, double t) const;
    friend bool operator==(const SpotlightSlots&, const SpotlightSlots&) = default;
};

SpotlightSlots makeSpotlightSlots(const std::vector<Box>& rects, const std::vector<double>& radii, const Box& container);

// The corner radius a hole or outline of `rect` is drawn with: at most half its shorter side, never
// negative; none when the rectangle is 1 point or less across, which draws nothing.
std::optional<double> spotlightCornerRadius(const Box& rect, double radius);

} // namespace vorn
