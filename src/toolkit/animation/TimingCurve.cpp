#include "toolkit/animation/TimingCurve.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// One coordinate of a cubic Bézier from 0 to 1 with inner control values p1 and p2.
double bezierAt(double s, double p1, double p2)
{
    const double inverse = 1 - s;
    return 3 * inverse * inverse * s * p1 + 3 * inverse * s * s * p2 + s * s * s;
}

double bezierDerivative(double s, double p1, double p2)
{
    const double inverse = 1 - s;
    return 3 * inverse * inverse * p1 + 6 * inverse * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

} // namespace

TimingCurve TimingCurve::bezier(double x1, double y1, double x2, double y2)
{
    // x must be monotonic for the curve to be a function of time; the framework clamps the x
    // control values to 0...1 for the same reason.
    return {Kind::bezier, std::clamp(x1, 0.0, 1.0), y1, std::clamp(x2, 0.0, 1.0), y2};
}

double TimingCurve::solveParameter(double x) const
{
    // Newton's method converges in a few steps on ordinary curves; where the derivative
    // vanishes (flat starts such as x1 = 0) it can stall, so bisection finishes the job.
    constexpr double tolerance = 1e-9;
    double s = x;
    for (int i = 0; i < 8; ++i) {
        const double error = bezierAt(s, x1, x2) - x;
        if (std::abs(error) < tolerance)
            return s;
        const double derivative = bezierDerivative(s, x1, x2);
        if (std::abs(derivative) < 1e-7)
            break;
        s -= error / derivative;
        if (s < 0 || s > 1)
            break;
    }
    double low = 0;
    double high = 1;
    s = x;
    for (int i = 0; i < 60; ++i) {
        const double current = bezierAt(s, x1, x2);
        if (std::abs(current - x) < tolerance)
            break;
        if (current < x)
            low = s;
        else
            high = s;
        s = (low + high) / 2;
    }
    return s;
}

double TimingCurve::value(double x) const
{
    x = std::clamp(x, 0.0, 1.0);
    if (kind == Kind::linear)
        return x;
    if (x == 0 || x == 1)
        return x;
    return bezierAt(solveParameter(x), y1, y2);
}

double TimingCurve::slope(double x) const
{
    x = std::clamp(x, 0.0, 1.0);
    if (kind == Kind::linear)
        return 1;
    const double s = solveParameter(x);
    const double dx = bezierDerivative(s, x1, x2);
    const double dy = bezierDerivative(s, y1, y2);
    if (std::abs(dx) > 1e-9)
        return dy / dx;
    // Both derivatives vanish at an end whose control point sits on it; the slope is then the
    // ratio of the second derivatives, which a tiny step approximates well enough.
    const double step = s < 0.5 ? 1e-4 : -1e-4;
    const double dx2 = bezierDerivative(s + step, x1, x2);
    return std::abs(dx2) > 1e-12 ? bezierDerivative(s + step, y1, y2) / dx2 : 0;
}

} // namespace vorn

std::size_t std::hash<vorn::TimingCurve>::operator()(const vorn::TimingCurve& curve) const noexcept
{
    std::size_t h = std::hash<int>()(static_cast<int>(curve.kind));
    for (double v : {curve.x1, curve.y1, curve.x2, curve.y2})
        h = h * 1099511628211ull ^ std::hash<double>()(v);
    return h;
}
