#pragma once
// A timing curve as a value: which curve, how long, and its parameters. The model only says which
// curve an arrival style uses; evaluating it over time is the animation toolkit's work.

#include <functional>

namespace vorn {

struct DuziTiming {
    enum class Curve { linear, easeOut, easeInOut, cubicBezier, spring };

    Curve curve = Curve::linear;
    double duration = 0; // seconds; for a spring, its response
    // Control points of a cubic Bézier curve from (0, 0) to (1, 1).
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    double dampingFraction = 1; // springs only
    double blendDuration = 0;   // springs only

    static DuziTiming linear(double duration) { return {Curve::linear, duration}; }
    static DuziTiming easeOut(double duration) { return {Curve::easeOut, duration}; }
    static DuziTiming easeInOut(double duration) { return {Curve::easeInOut, duration}; }
    static DuziTiming cubicBezier(double x1, double y1, double x2, double y2, double duration)
    {
        return {Curve::cubicBezier, duration, x1, y1, x2, y2};
    }
    static DuziTiming spring(double response, double dampingFraction, double blendDuration = 0)
    {
        return {Curve::spring, response, 0, 0, 1, 1, dampingFraction, blendDuration};
    }

    friend bool operator==(const DuziTiming&, const DuziTiming&) = default;
};

} // namespace vorn
