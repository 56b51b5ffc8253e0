#pragma once
// The bright head of the obsidian design's guide trace: a white dot that runs once round the ring
// clockwise from twelve, invisible at rest at either end.

#include "duzi/panel/DuziPoint.h"

#include <cmath>
#include <numbers>

namespace vorn {

struct DuziTraceHead {
    double progress = 0; // 0 … 1 round the ring
    double radius = 0;   // from the view's centre
    double scale = 1;

    double diameter() const { return 5 * scale; }
    double glowRadius() const { return 5 * scale; } // white at opacity 0.9, no offset
    static constexpr double glowOpacity = 0.9;

    // Centre of the dot in a view of the given size (y down).
    DuziPoint centre(DuziSize view) const
    {
        const double alpha = 2 * std::numbers::pi * progress - std::numbers::pi / 2;
        return {view.width / 2 + radius * std::cos(alpha), view.height / 2 + radius * std::sin(alpha)};
    }
    double opacity() const { return progress > 0.002 && progress < 0.998 ? 1 : 0; }
};

} // namespace vorn
