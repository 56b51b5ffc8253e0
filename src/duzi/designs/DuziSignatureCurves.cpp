/*
 * Gives the signature effects their values as pure functions of the clock time t and of c, which
 * takes the hub back towards its hidden state as it goes from 0 to 1. The easing helpers in sig
 * return 0 for NaN and for times not above 0, so an effect can start late by passing in t minus
 * its delay. The settled variants are the hub curves with an exact end value.
 */
#include "duzi/designs/DuziSignatureCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace sig {

double clamp01(double x)
{
    if (!(x > 0)) return 0; // NaN too
    return x < 1 ? x : 1;
}

double spring(double response, double damping, double tau)
{
    if (!(tau > 0) || !(response > 0)) return 0;
    const double omega = 2 * std::numbers::pi / response;
    // Damping must stay below 1: at 1 this root is 0 and is divided by below, and above 1 it is
    // NaN. The result starts at 0, overshoots and settles towards 1.
    const double root = std::sqrt(1 - damping * damping);
    const double damped = omega * root;
    return 1 - std::exp(-damping * omega * tau) * (std::cos(damped * tau) + damping / root * std::sin(damped * tau));
}

double expOut(double x)
{
    if (!(x > 0)) return 0;
    return 1 - std::exp2(-10 * std::min(x, 1.0));
}

double smooth(double x)
{
    const double y = clamp01(x);
    return y * y * (3 - 2 * y);
}

double powerOut(double k, double x)
{
    if (!(x > 0)) return 0;
    return 1 - std::pow(1 - std::min(x, 1.0), k);
}

} // namespace sig

using namespace sig;

double sonarSweep(double t, double c)
{
    const double w = clamp01(c);
    return powerOut(1.7, t / 0.95) * 360 * (1 - w * w * w);
}

double signatureScaleStep(double scale)
{
    if (!std::isfinite(scale)) return scale;
    // Steps of 1/2048 give nearly equal scales the same value; 0.9503 becomes 1946/2048.
    return std::round(scale * 2048) / 2048;
}

double signatureShownScale(double scale, double reach)
{
    const double step = signatureScaleStep(scale);
    if (!std::isfinite(step) || !std::isfinite(reach) || !(reach > 0)) return step;
    // The product is how far the farthest point moves from its place at scale 1; a shift below the
    // threshold is dropped.
    return std::abs(step - 1) * reach < kSignatureScaleSnap ? 1 : step;
}

double signatureReach(const Box& bounds, Vec2 anchor)
{
    if (!std::isfinite(bounds.x) || !std::isfinite(bounds.y) || !std::isfinite(bounds.width) || !std::isfinite(bounds.height) ||
        !std::isfinite(anchor.x) || !std::isfinite(anchor.y))
        return 0;
    const double dx = std::max(std::abs(bounds.x - anchor.x), std::abs(bounds.x + bounds.width - anchor.x));
    const double dy = std::max(std::abs(bounds.y - anchor.y), std::abs(bounds.y + bounds.height - anchor.y));
    const double reach = std::hypot(dx, dy);
    return std::isfinite(reach) ? reach : 0;
}

// The head eases out to 400 degrees at t = 1.5 and passes 360 at about t = 0.8, where glintLight
// starts to fade it.
double glintHead(double t) { return powerOut(3, t / 1.5) * 400; }

double hubScale(DuziSignature kind, double t, double c)
{
    const double w = clamp01(c);
    switch (kind) {
    case DuziSignature::none:
    case DuziSignature::boot: return 1;
    case DuziSignature::awaken: {
        const double a = 0.8 + 0.2 * spring(0.4, 0.6, t) + 0.12 * std::exp(-7 * t);
        return a + (0.8 - a) * w;
    }
    case DuziSignature::sonar: {
        const double a = 0.6 + 0.4 * spring(0.4, 0.62, t);
        return a + (0.6 - a) * w;
    }
    case DuziSignature::trace: {
        const double a = 0.6 + 0.4 * spring(0.4, 0.7, t - 0.15);
        return a + (0.6 - a) * w;
    }
    case DuziSignature::glint: return 0.96 + 0.04 * expOut(2 * (t - 0.3));
    }
    return 1;
}

double hubOpacity(DuziSignature kind, double t, double c)
{
    const double w = clamp01(c);
    switch (kind) {
    case DuziSignature::trace: {
        const double s = spring(0.4, 0.7, t - 0.15);
        return s > 0 ? std::min(3 * s, 1.0) * (1 - w) : 0;
    }
    case DuziSignature::glint: return expOut(2 * (t - 0.3)) * (1 - w * w);
    default: return 1;
    }
}

namespace {
// Without this end state the hub would stop just short of 1, since expOut ends at 1 − 1/1024. Any
// closing progress above 0 turns it off, so the close follows the curves again.
bool finished(double t, double c) { return !(c > 0) && t >= kSignatureLength; }
} // namespace

double settledHubScale(DuziSignature kind, double t, double c) { return finished(t, c) ? 1 : signatureScaleStep(hubScale(kind, t, c)); }
double settledHubOpacity(DuziSignature kind, double t, double c) { return finished(t, c) ? 1 : hubOpacity(kind, t, c); }

double glintLight(double t, double angle)
{
    const double head = glintHead(t);
    const double fade = head < 360 ? 1 : std::exp(-(head - 360) / 12);
    // Wraps the gap into −180 to 180 so the light crosses the top unbroken: head 10 and angle 350
    // give 20, not −340.
    double delta = std::fmod(head - angle + 180, 360.0);
    if (delta < 0) delta += 360;
    delta -= 180;
    const double d = delta / 26;
    return std::exp(-d * d) * fade;
}

double bootCentreOpacity(double t, double c)
{
    // On closing, the centre stays fully opaque until c is about 0.87, then drops quickly to 0.
    if (c > 0) return clamp01(3 * (1 - c * c * c));
    return smooth((t - 0.02) / 0.14);
}

// Opacity is counted in steps of 1/256, and anything that rounds to less than two steps is not
// drawn.
bool drawsAtOpacity(double opacity) { return std::round(clamp01(opacity) * 256) >= 2; }

// The cap is reached at index 10, so later cells of a layer start together. Layer 1, index 3 gives
// 0.25 + 0.06 + 0.21 = 0.52.
double bootDelay(int layer, int index) { return 0.25 * layer + 0.06 + std::min(0.07 * index, 0.7); }

} // namespace vorn
