#pragma once
// A path filled and/or stroked. The stroke is drawn over the fill.

#include "toolkit/layer/Fill.h"
#include "toolkit/layer/Path.h"
#include "toolkit/layer/Stroke.h"

#include <optional>

namespace vorn {

struct ShapeLayer {
    Path path{};
    std::optional<Fill> fill{};
    std::optional<Stroke> stroke{};

    friend bool operator==(const ShapeLayer&, const ShapeLayer&) = default;
};

} // namespace vorn
