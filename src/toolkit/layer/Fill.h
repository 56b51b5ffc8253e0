#pragma once
// What paints the inside of a shape, a stroke or text: a solid colour or a gradient. Gradient
// geometry is in the coordinates of the layer that uses it.
//
// Angular gradients run like the declarative UI framework's: angle 0 is the +x axis (to the
// right) and angles grow clockwise on screen (y points down); the colour at `startAngle` is the
// first stop and the colour at `endAngle` the last. When the two angles span less than a full turn,
// the gap is filled with the last stop's colour up to its middle and the first stop's after it.

#include "base/Rgba.h"
#include "toolkit/layer/Vec2.h"

#include <cstddef>
#include <functional>
#include <variant>
#include <vector>

namespace vorn {

struct GradientStop {
    double location = 0; // 0...1
    Rgba colour{};
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// Stops at even spacing, as the framework spreads a plain list of colours.
std::vector<GradientStop> evenStops(const std::vector<Rgba>& colours);

struct LinearGradient {
    std::vector<GradientStop> stops{};
    Vec2 start{};
    Vec2 end{};
    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

struct RadialGradient {
    std::vector<GradientStop> stops{};
    Vec2 centre{};
    double startRadius = 0;
    double endRadius = 0;
    friend bool operator==(const RadialGradient&, const RadialGradient&) = default;
};

struct AngularGradient {
    std::vector<GradientStop> stops{};
    Vec2 centre{};
    double startAngle = 0; // radians
    double endAngle = 6.283185307179586;
    friend bool operator==(const AngularGradient&, const AngularGradient&) = default;
};

using Fill = std::variant<Rgba, LinearGradient, RadialGradient, AngularGradient>;

} // namespace vorn

template <>
struct std::hash<vorn::Fill> {
    std::size_t operator()(const vorn::Fill& fill) const noexcept;
};
