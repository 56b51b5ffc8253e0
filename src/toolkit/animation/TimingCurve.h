#pragma once
// A timing curve maps the share of an animation's duration that has passed (0...1) to the share of
// the change that is done (0...1, more or less for curves that overshoot). Every curve is a cubic
// Bézier from (0, 0) to (1, 1) given by its two inner control points, as in the declarative UI
// framework; linear is kept as its own kind so that it costs nothing and stays exact.

#include <cstddef>
#include <functional>

namespace vorn {

struct TimingCurve {
    enum class Kind { linear, bezier };

    Kind kind = Kind::linear;
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    static TimingCurve linear() { return {}; }
    static TimingCurve bezier(double x1, double y1, double x2, double y2);
    // The framework's standard curves.
    static TimingCurve easeIn() { return bezier(0.42, 0, 1, 1); }
    static TimingCurve easeOut() { return bezier(0, 0, 0.58, 1); }
    static TimingCurve easeInOut() { return bezier(0.42, 0, 0.58, 1); }

    // Progress at time share x; x is clamped to 0...1.
    double value(double x) const;
    // d(progress)/d(time share) at x, for carrying velocity across a change of target.
    double slope(double x) const;

    friend bool operator==(const TimingCurve&, const TimingCurve&) = default;

private:
    // The Bézier parameter s at which the curve's x equals x.
    double solveParameter(double x) const;
};

} // namespace vorn

template <>
struct std::hash<vorn::TimingCurve> {
    std::size_t operator()(const vorn::TimingCurve& curve) const noexcept;
};
