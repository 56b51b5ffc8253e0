#include "updates/VornUpdateFaceLook.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

double fraction(double value) { return value - std::floor(value); }
double faceLerp(double from, double to, double amount) { return from + (to - from) * amount; }

} // namespace

VornUpdateFacePhases updateFacePhases(double secondsSinceReference, bool reduceMotion)
{
    const double t = reduceMotion || !std::isfinite(secondsSinceReference) ? 0 : secondsSinceReference;
    return {360 * fraction(t / 3), 5 * fraction(t / 2.4)};
}

VornUpdateFaceHoverLook updateFaceHoverLook(double hover)
{
    const double h = std::isfinite(hover) ? std::clamp(hover, 0.0, 1.0) : 0;
    return {faceLerp(0, 0.08, h), faceLerp(0, 0.1, h),     faceLerp(0.32, 0.40, h), faceLerp(0.22, 0.32, h),
            faceLerp(0.1, 0.12, h), faceLerp(0.22, 0.28, h), faceLerp(5, 6, h)};
}

VornUpdateFaceInks updateFaceInks(bool dark)
{
    if (dark) return {0.06, 0.98, 0.8, 0.06, 0.45, 0.06, 1};
    return {1, 0.2, 0.05, 1, 0.75, 1, 0};
}

std::array<VornUpdateStreakStop, 6> updateStreakStops(double s)
{
    return {{{0, false, 0}, {s, false, 1}, {2 * s, true, 1}, {3 * s, false, 1}, {4 * s, false, 0}, {1, false, 0}}};
}

VornUpdateFaceSize updateFaceSize(double titleWidth)
{
    return {std::max(0.0, titleWidth) + 2 * 18, 28};
}

} // namespace vorn
