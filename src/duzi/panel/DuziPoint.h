#pragma once
// A point or offset of the ring's plane, in points.
//
// Ring coordinates (everything in duzi/panel unless a function says otherwise) are relative to the
// ring's centre with x to the right and y DOWNWARD, as the ring view draws. Global screen positions
// (display frames, the pointer, the ring's centre on screen) are y UPWARD with the origin at the
// bottom-left of the primary display; the X11 screen service converts its y-down positions into that
// space once, at its edge, so the formulas here never flip y themselves except in
// DuziPoint::ringOffset below.

#include <cmath>

namespace vorn {

struct DuziPoint {
    double x = 0;
    double y = 0;

    double length() const { return std::hypot(x, y); }
    double squaredLength() const { return x * x + y * y; }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y); }

    // A global (y-up) position as a ring point (y-down) relative to the ring's global centre.
    static DuziPoint ringOffset(DuziPoint global, DuziPoint centre) { return {global.x - centre.x, centre.y - global.y}; }

    friend DuziPoint operator+(DuziPoint a, DuziPoint b) { return {a.x + b.x, a.y + b.y}; }
    friend DuziPoint operator-(DuziPoint a, DuziPoint b) { return {a.x - b.x, a.y - b.y}; }
    friend DuziPoint operator*(DuziPoint a, double k) { return {a.x * k, a.y * k}; }
    friend bool operator==(const DuziPoint&, const DuziPoint&) = default;
};

// A width and a height, or an offset given as one (x = width, y = height).
struct DuziSize {
    double width = 0;
    double height = 0;
    friend bool operator==(const DuziSize&, const DuziSize&) = default;
};

// A point of a view's bounds in unit terms: (0, 0) top-left, (1, 1) bottom-right.
struct DuziUnitPoint {
    double x = 0.5;
    double y = 0.5;
    static constexpr DuziUnitPoint center() { return {0.5, 0.5}; }
    static constexpr DuziUnitPoint top() { return {0.5, 0}; }
    DuziPoint in(DuziSize bounds) const { return {x * bounds.width, y * bounds.height}; }
    friend bool operator==(const DuziUnitPoint&, const DuziUnitPoint&) = default;
};

inline double squaredDistance(DuziPoint a, DuziPoint b) { return (a - b).squaredLength(); }

} // namespace vorn
