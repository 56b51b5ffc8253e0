#pragma once
// A drop shadow of a group's content: its shape in `colour`, blurred by `radius` points (a Gaussian
// with that standard deviation, like a group's blur) and moved by `offset`.

#include "base/Rgba.h"
#include "toolkit/layer/Vec2.h"

namespace vorn {

struct Shadow {
    Rgba colour{0, 0, 0, 0.33};
    double radius = 0;
    Vec2 offset{};
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

} // namespace vorn
