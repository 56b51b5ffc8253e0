#pragma once
// A 2-D affine transform: (x, y) -> (a·x + c·y + tx, b·x + d·y + ty). Angles are radians; with y
// pointing down a positive rotation turns clockwise on screen.

#include "toolkit/layer/Vec2.h"

namespace vorn {

struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform scaling(double s) { return scaling(s, s); }
    static AffineTransform rotation(double radians);
    // Scale and rotation about `anchor` instead of the origin.
    static AffineTransform scalingAbout(Vec2 anchor, double s);
    static AffineTransform rotationAbout(Vec2 anchor, double radians);

    // This transform first, then `next`.
    AffineTransform then(const AffineTransform& next) const;
    Vec2 map(Vec2 point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    bool isIdentity() const { return *this == AffineTransform{}; }
    // The geometric mean of the axis scales (√|det|): how much lengths grow on average.
    double scaleFactor() const;

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace vorn
