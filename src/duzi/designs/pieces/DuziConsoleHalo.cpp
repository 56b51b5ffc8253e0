#include "duzi/designs/pieces/DuziConsoleHalo.h"

#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/designs/pieces/DuziOrnamentLevel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

using namespace ornament;

namespace {
// The outer rings' picture keeps its size while their pulse scales them by up to this many points.
constexpr double kConsoleHaloReachStep = 8;
} // namespace

double consolePulse(double t, double offset)
{
    if (!std::isfinite(t) || !std::isfinite(offset)) return 0;
    const double x = t / kConsolePulsePeriod;
    double p = x - std::floor(x) - offset;
    p -= std::floor(p); // 0 ≤ p < 1 for any lag
    const double half = std::numbers::pi / 2;
    const double c = p < 0.42 ? std::sin(p / 0.42 * half) : std::cos((p - 0.42) / 0.58 * half);
    const double c2 = c * c;
    return c2 * (3 - 2 * c2);
}

DuziConsoleRings consoleHaloRings(double t, double scale, double lit, double pulseStep)
{
    // The outer and middle rings are so soft that a small step of their pulse moves none of their
    // pixels by a whole level: their pulses stand on grids of pulseStep × (2, 1), so the picture of
    // the two is drawn again a few dozen times a pulse instead of every tick.
    const auto stepped = [pulseStep](double p, double step) {
        return pulseStep > 0 && step > 0 ? std::round(p / step) * step : p;
    };
    const double p0 = consolePulse(t, 0);
    const double p7 = stepped(consolePulse(t, 0.07), pulseStep);
    const double p15 = stepped(consolePulse(t, 0.15), 2 * pulseStep);
    const double k = std::isfinite(lit) ? lit : 0; // a spring may overshoot a little
    const auto to = [k](double rest, double bright) { return rest + (bright - rest) * k; };
    const double s = scale;
    DuziConsoleRings rings;
    rings.outer = {to(0.04 + 0.12 * p15, 0.3), 20 * s, 24 * s, to(0.97 + 0.07 * p15, 1.08)};
    rings.middle = {to(0.1 + 0.22 * p7, 0.5), 12 * s, 15 * s, to(0.95 + 0.05 * p7, 1.04)};
    // The inner ring's blur on a quarter-point grid: drawn again only when it changes visibly.
    rings.inner = {to(0.38 + 0.34 * p0, 0.85), 7 * s, std::round(to((7 - 1.5 * p0) * s, 6 * s) * 4) / 4, 1};
    return rings;
}

Layer consoleHaloLayer(const DuziConsoleHalo& halo, const DuziConsoleRings& rings)
{
    const double side = halo.side;
    if (!std::isfinite(side) || !(side > 0)) return Layer{};
    const Vec2 c{side / 2, side / 2};
    Rgba light = halo.light;
    light.alpha = 1;
    // Outer and middle keep their blur: one raster each, moved only by opacity and scale. The inner
    // ring's blur follows the pulse on a quarter-point grid, one kept raster for each.
    const auto ring = [&](const char* name, const DuziConsoleRing& r) {
        GroupLayer blur = blurred({strokedCurve(Path::circle(c, side / 2), light, r.lineWidth)}, r.blur, r.blur >= 8 ? 0.5 : 1);
        // Named by its blur too: the few blurs of a pulse each keep a picture, so a pulse after the
        // first only composites them.
        blur.key = std::string("console.halo.") + name + "|" + halo.identity + "|" + keyOf({side, r.blur});
        blur.opacity = unit(r.opacity);
        blur.transform = AffineTransform::scalingAbout(c, r.scale);
        return Layer(std::move(blur));
    };
    // The outer two rings, wide and faint, are one kept picture, changed only when their stepped pulse
    // moves, instead of two soft rings scaled up and faded every frame. Blurred over 15 points and more,
    // they lose nothing at half the pixels, which quarters what a redraw clears and fills. The inner
    // ring changes on most ticks: its own small picture is laid over them, faded, so a tick does not
    // draw the wide picture again.
    const auto reach = [&](const DuziConsoleRing& r) { return (side / 2 + r.lineWidth / 2 + 3 * r.blur) * finiteOr(r.scale, 1); };
    GroupLayer outerTwo = group({ring("outer", rings.outer), ring("middle", rings.middle),
                                 steadyReach(c, std::max(reach(rings.outer), reach(rings.middle)), kConsoleHaloReachStep)});
    outerTwo.rasterScale = 0.5;
    // Named by the stepped pulse it shows: the few dozen steps of a pulse each keep their picture, so
    // the pulses after the first draw no wide blur again.
    outerTwo.key = "console.halo|" + halo.identity + "|" +
                   keyOf({side, rings.outer.opacity, rings.outer.scale, rings.middle.opacity, rings.middle.scale});
    return group({Layer(std::move(outerTwo)), ring("inner", rings.inner)});
}

DuziDesignDrawing drawDuziConsoleHalo(const DuziConsoleHalo& halo, const DuziDesignFrame& frame)
{
    const DuziDesignEnvironment& env = frame.environment;
    // The lit spring is read on the pulse's own tick, so the halo's picture changes at most once a tick.
    DuziDesignFrame ticked = frame;
    if (std::isfinite(env.time)) ticked.environment.time = std::floor(env.time / kConsoleHaloInterval) * kConsoleHaloInterval;
    const DuziOrnamentLevel lit = duziOrnamentLevel(ticked, "console.halo|" + halo.identity, halo.lit ? 1 : 0,
                                                    Animation::spring(0.4, 0.74));
    const bool still = env.reduceMotion || env.duziPreviewHidden;
    double t = 0;
    if (!env.reduceMotion && std::isfinite(env.date)) {
        // The tick counted within its pulse: each tick draws exactly what the same tick of the pulse
        // before drew, so the halo's pictures of a pulse are found kept from the second pulse on.
        const double ticks = std::round(kConsolePulsePeriod / kConsoleHaloInterval);
        double tick = std::fmod(std::floor(env.date / kConsoleHaloInterval), ticks);
        if (tick < 0) tick += ticks;
        t = tick * kConsoleHaloInterval;
    }
    DuziDesignDrawing drawing{consoleHaloLayer(halo, consoleHaloRings(t, finiteOr(halo.scale, 1), lit.value)), lit.animating,
                              std::nullopt};
    // Fully lit, the halo holds still; otherwise it pulses at up to 30 frames a second.
    const bool holds = lit.value > 0.999 && !lit.animating;
    if (!still && !holds) drawing.tickInterval = kConsoleHaloInterval;
    return drawing;
}

} // namespace vorn
