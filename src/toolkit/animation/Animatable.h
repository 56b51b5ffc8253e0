#pragma once
// How a value type is seen as components for animation. A type is animatable when it provides
// Animatable<T> with a component count and the two conversions.

#include "base/Rgba.h"

#include <array>
#include <cstddef>

namespace vorn {

template <typename T>
struct Animatable;

template <>
struct Animatable<double> {
    static constexpr std::size_t count = 1;
    static std::array<double, 1> components(double value) { return {value}; }
    static double fromComponents(const std::array<double, 1>& c) { return c[0]; }
};

// Colours animate per component in sRGB with straight opacity, as the framework interpolates
// resolved colours.
template <>
struct Animatable<Rgba> {
    static constexpr std::size_t count = 4;
    static std::array<double, 4> components(const Rgba& c) { return {c.red, c.green, c.blue, c.alpha}; }
    static Rgba fromComponents(const std::array<double, 4>& c) { return {c[0], c[1], c[2], c[3]}; }
};

} // namespace vorn
