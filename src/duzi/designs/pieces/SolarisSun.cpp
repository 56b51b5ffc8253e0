#include "duzi/designs/pieces/SolarisSun.h"

#include "base/HexColour.h"
#include "duzi/designs/pieces/DuziOrnamentLayers.h"

#include <cmath>

namespace vorn {

using namespace ornament;

namespace {
// Points: the kept sun's reach is held to steps of this, about a twentieth of a sun.
constexpr double kSolarisSunReachStep = 5;
} // namespace

SolarisSunPhase solarisSunPhase(double t)
{
    if (!std::isfinite(t)) t = 0;
    const double u = t / 6.5;
    const double q = (u - std::trunc(u) - 0.5) / 0.16;
    return {0.5 + 0.5 * std::sin(0.8 * t), std::exp(-q * q)};
}

double solarisSunFlareStep(double flare)
{
    return std::round(unit(flare) * kSolarisSunFlareSteps) / kSolarisSunFlareSteps;
}

Layer solarisSunLayer(const SolarisSun& sun, double t)
{
    const SolarisSunPhase phase = solarisSunPhase(t);
    return solarisSunLayerAt(sun, phase, solarisSunFlareStep(phase.flare));
}

Layer solarisSunLayerAt(const SolarisSun& sun, SolarisSunPhase phase, double flare)
{
    const double D = sun.side;
    if (!std::isfinite(D) || !(D > 0)) return Layer{};
    const double h = unit(flare);
    Rgba body = colourFromHex(sun.sun);
    body.alpha = 1;
    const Rgba W{1, 1, 1, 1};
    const Rgba black{0, 0, 0, 1};
    const Vec2 c{D / 2, D / 2};
    const double r = D / 2;

    // The corona and the near glow are the two shadows of the opaque disc: blurred discs beneath it.
    // The corona is soft enough to rasterise at half the pixels.
    // Their opacities are the groups' own, so a change of strength alone only composites; the corona's
    // blur is kept on a half-point grid, so it is drawn again a few times a second, not every tick. It
    // follows the exact bell on that grid: stepped with the flare's colours, it would jump by most of a
    // point at a time, several levels of the corona's edge.
    Rgba light = colourFromHex(sun.light);
    light.alpha = 1;
    const double spread = std::round(D * (0.16 + 0.06 * phase.breathe + 0.13 * unit(phase.flare)) * 2) / 2;
    GroupLayer corona = blurred({filled(Path::circle(c, r), light)}, spread, 0.25);
    corona.key = "solaris.sun.corona";
    corona.opacity = unit(0.2 * h + (sun.isDark ? 0.8 : 0.6));
    GroupLayer near = blurred({filled(Path::circle(c, r), mix(body, W, 0.3))}, 0.045 * D);
    near.key = "solaris.sun.near";
    near.opacity = unit(0.5 + 0.15 * h);

    RadialGradient face{{{0, mix(body, W, 0.94)},
                         {0.36, mix(body, W, 0.58 + 0.12 * h)},
                         {0.74, mix(body, W, 0.2 + 0.2 * h)},
                         {1, mix(body, black, 0.16)}},
                        c, 0, r};
    RadialGradient highlight{{{0, Rgba{1, 1, 1, 0.34}}, {1, Rgba{1, 1, 1, 0}}}, {0.38 * D, 0.3 * D}, 0, 0.42 * D};
    GroupLayer rim = blurred({strokedCurve(Path::circle(c, r - 0.025 * D), withAlpha(mix(body, black, 0.35), 0.28), 0.05 * D)},
                             0.025 * D);
    // The rim's blur does not follow the flare: kept apart, it is not blurred again with the face.
    GroupLayer clippedRim = keyed("solaris.sun.rim", {Layer(std::move(rim))});
    clippedRim.clip = Path::circle(c, r);
    GroupLayer disc = keyed("solaris.sun", {filled(Path::circle(c, r), face), filled(Path::circle(c, r), highlight),
                                           Layer(std::move(clippedRim))});
    // Between the sun's ticks (and for long stretches outside the flare) nothing here changes: the
    // whole sun is one kept picture, drawn unscaled, rather than a corona scaled up from its reduced
    // raster every frame.
    // The corona's reach follows its spread, tick by tick through a flare: held to whole steps, the kept
    // picture keeps one size for many ticks and is drawn again into the same memory.
    const double reach = r + 3 * spread;
    GroupLayer whole = group({Layer(std::move(corona)), Layer(std::move(near)), Layer(std::move(disc)),
                              steadyReach(c, reach, kSolarisSunReachStep)});
    whole.key = "solaris.sun.whole";
    return whole;
}

DuziDesignDrawing drawSolarisSun(const SolarisSun& sun, const DuziDesignFrame& frame)
{
    const bool moves = sun.animated && !frame.environment.reduceMotion;
    double t = 0;
    if (moves && std::isfinite(frame.environment.date))
        t = std::floor(frame.environment.date / kSolarisSunInterval) * kSolarisSunInterval;
    DuziDesignDrawing drawing{solarisSunLayer(sun, t), false, std::nullopt};
    if (moves) drawing.tickInterval = kSolarisSunInterval;
    return drawing;
}

} // namespace vorn
