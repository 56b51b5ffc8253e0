#pragma once
// A point or a size in points of a layer's own coordinates: x to the right, y downward.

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

// An axis-aligned rectangle: origin (top-left) and size.
struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static Box centred(Vec2 centre, double width, double height)
    {
        return {centre.x - width / 2, centre.y - height / 2, width, height};
    }
    Vec2 centre() const { return {x + width / 2, y + height / 2}; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    friend bool operator==(const Box&, const Box&) = default;
};

template <>
struct Animatable<Vec2> {
    static constexpr std::size_t count = 2;
    static std::array<double, 2> components(Vec2 v) { return {v.x, v.y}; }
    static Vec2 fromComponents(const std::array<double, 2>& c) { return {c[0], c[1]}; }
};

} // namespace vorn
