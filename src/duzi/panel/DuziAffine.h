#pragma once
// A 2-D affine transform of a view's content (y down), as the motion modifiers resolve it: the Qt
// side hands it to the painter as is. A point p maps to (a·x + c·y + tx, b·x + d·y + ty).

#include "duzi/panel/DuziPoint.h"

#include <cmath>

namespace vorn {

struct DuziAffine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static DuziAffine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static DuziAffine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise on screen for positive angles (y down).
    static DuziAffine rotation(double radians)
    {
        const double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    static DuziAffine about(DuziPoint pivot, const DuziAffine& inner)
    {
        return translation(pivot.x, pivot.y).after(inner).after(translation(-pivot.x, -pivot.y));
    }

    // This transform applied after `first`.
    DuziAffine after(const DuziAffine& first) const
    {
        return {a * first.a + c * first.b,       b * first.a + d * first.b,
                a * first.c + c * first.d,       b * first.c + d * first.d,
                a * first.tx + c * first.ty + tx, b * first.tx + d * first.ty + ty};
    }

    DuziPoint map(DuziPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    friend bool operator==(const DuziAffine&, const DuziAffine&) = default;
};

} // namespace vorn
