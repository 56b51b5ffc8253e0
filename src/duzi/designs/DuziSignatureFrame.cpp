#include "duzi/designs/DuziSignatureFrame.h"

#include "duzi/designs/DuziSignatureCurves.h"

#include <algorithm>
#include <cmath>

namespace vorn {

using namespace sig;

namespace {

double toward(double value, double target, double fraction) { return value + (target - value) * fraction; }

bool ringFinished(double t, double c) { return !(c > 0) && t >= kSignatureLength; }

// A spring taken as 0 until it is positive and held below `cap`.
double cappedSpring(double response, double damping, double tau, double cap)
{
    const double s = spring(response, damping, tau);
    return s > 0 ? std::min(s, cap) : 0;
}

} // namespace

DuziSignatureFrame DuziSignatureFrame::awaken(double t, double c, double radius)
{
    const double tau = (powerOut(2.2, t / 0.85) * 1.124 - radius) / 1.19 + std::max(t - 0.85, 0.0);
    const double s = cappedSpring(0.34, 0.5, tau, 1.15);
    const double g = tau > 0 ? std::min(18 * tau, 1.0) * std::exp(-6 * tau) : 0;
    DuziSignatureFrame f;
    f.seatScale = 0.95 + 0.05 * s + 0.17 * g;
    f.seatOpacity = smooth(tau / 0.06);
    f.seatLight = 0.5 + 0.5 * std::min(s, 1.0) + 1.1 * g;
    f.glyphScale = 0.7 + 0.3 * s + 0.2 * g;
    f.glyphOpacity = clamp01(8 * tau);
    if (c > 0) {
        // The outer seats start closing first.
        const double start = std::clamp((1 - radius) * 0.8, 0.0, 0.42);
        const double w = clamp01((clamp01(c) - start) / 0.58);
        const double seat = smooth(w);
        const double glyph = smooth(1.7 * w);
        if (seat > 0 || w > 0) {
            f.seatScale = toward(f.seatScale, 0.96, seat);
            f.seatLight = toward(f.seatLight, 0.5, seat);
            f.seatOpacity = toward(f.seatOpacity, 0.28, seat);
            f.glyphScale = toward(f.glyphScale, 0.7, glyph);
            f.glyphOpacity = toward(f.glyphOpacity, 0, glyph);
        }
    }
    return f;
}

DuziSignatureFrame DuziSignatureFrame::sonar(double t, double c, double angle)
{
    const double sweep = sonarSweep(t, c);
    DuziSignatureFrame f;
    if (c > 0) {
        const double v = angle <= sweep ? 1 : 0;
        f.seatOpacity = f.glyphOpacity = v;
        return f;
    }
    if (angle - 1 > sweep) {
        f.seatScale = 0.8;
        f.seatOpacity = 0;
        f.glyphScale = 0.45;
        f.glyphOpacity = 0;
        return f;
    }
    // 416.84… degrees a second is the sweep's rate as it reaches a seat.
    const double tau = std::max(t - 0.95, 0.0) + std::max((sweep - angle) / 416.842105263158, 0.0);
    f.seatScale = 0.8 + 0.2 * spring(0.32, 0.6, tau);
    f.seatOpacity = clamp01(12 * tau + 0.15);
    f.seatLight = 1 + 1.3 * std::exp(-9 * tau);
    f.glyphScale = 0.45 + 0.55 * spring(0.34, 0.6, tau - 0.04);
    f.glyphOpacity = clamp01(8 * (tau - 0.02));
    return f;
}

DuziSignatureFrame DuziSignatureFrame::trace(double t, double c)
{
    DuziSignatureFrame f;
    if (c > 0) {
        const double d = 1 - c * c * c;
        f.seatScale = 0.97 + 0.03 * d;
        f.seatOpacity = clamp01(2.2 * d);
        f.glyphScale = 0.6 + 0.4 * d;
        f.glyphOpacity = clamp01(2 * d - 0.5);
        f.traceProgress = d;
        f.traceOpacity = clamp01(3 * d);
        return f;
    }
    f.seatScale = 0.96 + 0.04 * spring(0.42, 0.7, t - 0.3);
    f.seatOpacity = clamp01((t - 0.22) / 0.3);
    f.glyphScale = 0.3 + 0.7 * spring(0.4, 0.6, t - 0.5);
    f.glyphOpacity = clamp01(6 * (t - 0.48));
    f.traceProgress = powerOut(3, t / 0.55);
    f.traceOpacity = clamp01(1 - (t - 0.5) / 0.45);
    return f;
}

DuziSignatureFrame DuziSignatureFrame::boot(double tau)
{
    const double m = smooth(tau / 0.14);
    DuziSignatureFrame f;
    f.seatOpacity = m;
    f.glyphScale = 0.94 + 0.06 * spring(0.28, 0.7, tau - 0.05);
    f.glyphOpacity = tau > 0.07 ? m * smooth((tau - 0.07) / 0.14) : 0;
    if (tau >= 0) {
        f.lampFlash = 0.5 * std::exp(-8 * tau);
        f.arcOpacity = (m > 0.5 ? 1 : 0.2) * clamp01(1 - (tau - 0.18) / 0.4);
    }
    return f;
}

DuziSignatureFrame DuziSignatureFrame::glint(double t, double c, double angle)
{
    // When the head passes the seat: the head's curve solved for the seat's angle.
    const double passing = 1.5 * (1 - std::cbrt(1 - clamp01(angle / 400)));
    const double e = expOut(2 * (t - passing));
    const double light = glintLight(t, angle);
    const double w = clamp01(c);
    DuziSignatureFrame f;
    f.seatOpacity = f.glyphOpacity = (1 - w * w) * e;
    f.glyphBrightness = 0.16 * light;
    f.glyphLift = 2.5 * light - 4 * (1 - e);
    f.glyphBlur = 3 * (1 - e);
    return f;
}

DuziSignatureFrame DuziSignatureFrame::fan(DuziSignature kind, int index, int count, double t, double c)
{
    DuziSignatureFrame f;
    if (!(c > 0) && t >= kFanSignatureLength) return f;
    const double i = index;
    const double n = count;
    const double w = clamp01(c);
    const double v = 1 - w * w * w;
    const bool closing = w > 0;
    switch (kind) {
    case DuziSignature::none: return f;
    case DuziSignature::awaken: {
        double g, o, light;
        if (closing) {
            g = 0.96 + 0.04 * v;
            o = 0.28 + 0.72 * v;
            light = 0.5 + 0.5 * v;
        } else {
            const double tau = t - 0.035 * i;
            double on = 0, glow = 0, s = 0;
            if (tau > 0) {
                on = clamp01(10 * tau);
                glow = std::min(18 * tau, 1.0) * std::exp(-6 * tau);
                s = cappedSpring(0.32, 0.5, tau, 1.15);
            }
            g = 0.95 + 0.05 * s + 0.16 * glow;
            o = 0.28 + 0.72 * on;
            light = 0.5 + 0.5 * std::min(s, 1.0) + glow;
        }
        f.seatScale = f.glyphScale = g;
        f.seatOpacity = f.glyphOpacity = o;
        f.seatLight = light;
        return f;
    }
    case DuziSignature::sonar: {
        if (closing) {
            // The last item closes first, each earlier one a little later.
            const double x = clamp01((0.3 * w - 0.02 * (n - i - 1)) / 0.2);
            const double b = 1 - x * x * x;
            f.seatScale = 0.9 + 0.1 * b;
            f.seatOpacity = f.glyphOpacity = clamp01(2 * b);
            return f;
        }
        const double tau = t - 0.06 * i;
        if (tau < 0) {
            f.seatScale = 0.78;
            f.seatOpacity = 0;
            f.glyphScale = 0.5;
            f.glyphOpacity = 0;
            return f;
        }
        f.seatScale = 0.78 + 0.22 * spring(0.3, 0.6, tau);
        f.seatOpacity = clamp01(14 * tau + 0.15);
        f.glyphScale = 0.45 + 0.55 * spring(0.32, 0.6, tau - 0.04);
        f.glyphOpacity = clamp01(8 * (tau - 0.02));
        f.seatLight = 1 + 1.3 * std::exp(-9 * tau);
        return f;
    }
    case DuziSignature::trace: {
        if (closing) {
            f.seatOpacity = f.glyphOpacity = clamp01(2.2 * v);
            f.traceProgress = v;
            f.traceOpacity = clamp01(3 * v);
            return f;
        }
        const double g = 0.96 + 0.04 * spring(0.4, 0.7, t - 0.25);
        f.seatScale = f.glyphScale = g;
        f.seatOpacity = f.glyphOpacity = clamp01((t - 0.18) / 0.26);
        f.traceProgress = powerOut(3, t / 0.45);
        f.traceOpacity = clamp01(1 - (t - 0.4) / 0.4);
        return f;
    }
    case DuziSignature::boot: {
        if (closing) {
            f.seatOpacity = f.glyphOpacity = clamp01(1.6 * v);
            return f;
        }
        f = boot(t - 0.07 * i);
        f.glyphScale = 1;
        f.glyphOpacity = f.seatOpacity;
        return f;
    }
    case DuziSignature::glint: {
        const double tau = t - 0.075 * i;
        const double on = expOut(tau / 0.45);
        const double x = (tau - 0.14) / 0.14;
        const double flash = std::exp(-x * x);
        f.seatOpacity = f.glyphOpacity = (1 - w * w) * on;
        f.seatLight = 1 + 1.2 * flash * (1 - w * w);
        f.glyphBrightness = 0.16 * flash;
        f.glyphBlur = 3 * (1 - on);
        return f;
    }
    }
    return f;
}

DuziSignatureFrame DuziSignatureFrame::ringSeat(DuziSignature kind, double t, double c, double radius, double angle,
                                                int layer, int index)
{
    if (ringFinished(t, c)) return identity();
    switch (kind) {
    case DuziSignature::none: return identity();
    case DuziSignature::awaken: return awaken(t, c, radius);
    case DuziSignature::sonar: return sonar(t, c, angle);
    case DuziSignature::trace: return trace(t, c);
    case DuziSignature::glint: return glint(t, c, angle);
    case DuziSignature::boot: {
        if (!(c > 0)) return boot(t - bootDelay(layer, index));
        const double k = 1 - c * c * c;
        DuziSignatureFrame f;
        f.seatOpacity = smooth(1.3 * k);
        return f;
    }
    }
    return identity();
}

DuziSignatureFrame DuziSignatureFrame::ringGlyph(DuziSignature kind, double t, double c, double radius, double angle,
                                                 int layer, int index)
{
    if (kind == DuziSignature::boot && c > 0 && !ringFinished(t, c)) {
        const double k = 1 - c * c * c;
        DuziSignatureFrame f;
        f.glyphOpacity = smooth(2 * k) * smooth(1.3 * k);
        return f;
    }
    return ringSeat(kind, t, c, radius, angle, layer, index);
}

DuziSignatureFrame DuziSignatureFrame::ringPlate(DuziSignature kind, double t, double c)
{
    if (kind == DuziSignature::boot && !(c > 0) && !ringFinished(t, c)) return boot(t - 0.06);
    return ringSeat(kind, t, c, 0, 0, 0, 0);
}

bool DuziSignatureFrame::ringTraceShows(double t, double c)
{
    if (!std::isfinite(t) || !std::isfinite(c) || ringFinished(t, c)) return false;
    const DuziSignatureFrame f = trace(t, c);
    return clamp01(f.traceOpacity) > 0 && f.traceProgress > 0;
}

bool DuziSignatureFrame::bootLampLit(bool fan, int layer, int index, double t, double c)
{
    if (!std::isfinite(t) || !std::isfinite(c)) return false;
    const double length = fan ? kFanSignatureLength : kSignatureLength;
    if (c > 0 || t >= length) return false; // dark
    const double delay = fan ? 0.07 * index : bootDelay(layer, index);
    const DuziSignatureFrame f = boot(t - delay);
    return drawsAtOpacity(f.lampFlash) || drawsAtOpacity(f.arcOpacity);
}

} // namespace vorn
