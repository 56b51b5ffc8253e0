#pragma once
// How an outline is stroked. Defaults are the framework's: butt caps, miter joins, miter limit 10.

#include "toolkit/layer/Fill.h"

#include <vector>

namespace vorn {

enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

struct Stroke {
    Fill paint = Rgba{0, 0, 0, 1};
    double width = 1;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    double miterLimit = 10;
    std::vector<double> dash{}; // lengths in points, on and off in turn; empty: solid
    double dashPhase = 0;

    friend bool operator==(const Stroke&, const Stroke&) = default;
};

} // namespace vorn
