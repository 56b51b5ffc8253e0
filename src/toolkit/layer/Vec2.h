#pragma once
// A point or a size in points of a layer's own coordinates: x to the right, y downward.
// (Box.h holds rectangles.)

#include "toolkit/animation/Animatable.h"

#include <cstddef>
#include <functional>

namespace vorn {

struct Vec2 {
    double x = 0;
    double y = 0;

    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

template <>
struct Animatable<Vec2> {
    static constexpr std::size_t count = 2;
    static std::array<double, 2> components(Vec2 v) { return {v.x, v.y}; }
    static Vec2 fromComponents(const std::array<double, 2>& c) { return {c[0], c[1]}; }
};

} // namespace vorn
