#include "updates/VornUpdateControlsLook.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

double unit(double t)
{
    return std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 0.0;
}

} // namespace

double fractionalPart(double x)
{
    if (!std::isfinite(x)) return 0;
    const double f = x - std::floor(x);
    return f >= 1 ? 0 : f;
}

double lerp(double from, double to, double t)
{
    return from + (to - from) * t;
}

VornCheckingPillPhases checkingPillPhases(double seconds)
{
    return {fractionalPart(seconds) * 360, fractionalPart(0.8 * seconds)};
}

VornBand checkingSweepBand(double sweep, double pillWidth)
{
    return {(1.7 * sweep - 0.55) * pillWidth, 0.55 * pillWidth};
}

VornBarPhases segmentedBarPhases(double seconds, bool reduceMotion)
{
    const double t = reduceMotion || !std::isfinite(seconds) ? 0 : seconds;
    return {0.5 + 0.5 * std::sin(2.4 * t), fractionalPart(t / 1.6)};
}

double segmentedBarGlowOpacity(double pulse)
{
    return 0.45 + 0.35 * pulse;
}

double segmentedBarFillWidth(double value, double trackWidth)
{
    double fraction = value;
    if (!(fraction > 0)) fraction = 0; // NaN too
    if (fraction > 1) fraction = 1;
    return std::max(7.0, fraction * trackWidth);
}

VornBand segmentedBarRunningBand(double run, double trackWidth)
{
    const double band = 0.38 * trackWidth;
    return {(trackWidth + band) * run - band, band};
}

VornBand segmentedBarShimmer(double run, double fill)
{
    return {run * (fill + 24) - 24, std::max(0.5 * fill, 24.0)};
}

double iconButtonRotation(double turns, double hover, const std::string& symbol)
{
    return turns * 360 + (symbol == "arrow.clockwise" ? 50 * unit(hover) : 0);
}

VornIconButtonLook iconButtonLook(double hover, bool hasHoverSymbol)
{
    const double h = unit(hover);
    return {lerp(0.72, 1, h), lerp(0.04, 0.09, h), lerp(0.2, 0.26, h), lerp(0.06, 0.1, h), hasHoverSymbol ? 1 - h : 1};
}

double iconButtonOpacity(bool enabled)
{
    return enabled ? 1 : 0.5;
}

VornPillLook pillLookOf(bool primary, bool accent)
{
    if (accent) return VornPillLook::accent;
    return primary ? VornPillLook::primary : VornPillLook::plain;
}

VornPillButtonLook pillButtonLook(VornPillLook look, double hover)
{
    const double h = unit(hover);
    const double radius = lerp(5, 6.5, h);
    switch (look) {
    case VornPillLook::accent: return {lerp(0.92, 1, h), lerp(0.9, 1, h), lerp(0.3, 0.55, h), 0.75, lerp(0.4, 0.52, h), radius, 0};
    case VornPillLook::primary: return {lerp(0.92, 1, h), lerp(0.92, 1, h), 0, 0, lerp(0.25, 0.3, h), radius, 1};
    case VornPillLook::plain: return {lerp(0, 0.07, h), 0, lerp(0.12, 0.22, h), 1, lerp(0, 0.12, h), radius, 1};
    }
    return {};
}

double pillButtonOpacity(bool enabled)
{
    return enabled ? 1 : 0.45;
}

VornVersionCapsuleLook versionCapsuleLook(double hover)
{
    const double h = unit(hover);
    return {lerp(0.72, 1, h), 0.9 * h, 5 * h, 0.55 * h, 11 * h};
}

} // namespace vorn
