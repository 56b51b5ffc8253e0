#pragma once
// The easing of an arrival that is not a spring: three cubic Bézier curves from (0, 0) to (1, 1).

#include "toolkit/animation/TimingCurve.h"

namespace vorn {

enum class DuziCurve { standard, cubicOut, cubicInOut };

inline TimingCurve timingCurve(DuziCurve curve)
{
    switch (curve) {
    case DuziCurve::cubicOut: return TimingCurve::bezier(0.215, 0.61, 0.355, 1.0);
    case DuziCurve::cubicInOut: return TimingCurve::bezier(0.645, 0.045, 0.355, 1.0);
    case DuziCurve::standard: break;
    }
    return TimingCurve::bezier(0.16, 1.0, 0.3, 1.0);
}

} // namespace vorn
