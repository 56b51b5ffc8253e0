#include "duzi/designs/pieces/HaloConceptFx.h"

#include "duzi/designs/pieces/HaloCurves.h"

#include <algorithm>
#include <cmath>

namespace vorn {

using halo::stroked;
using halo::withOpacity;

namespace {

Layer clippedStroke(const Path& path, Rgba colour, double width)
{
    GroupLayer g;
    g.clip = path;
    g.children.push_back(stroked(path, colour, width));
    return Layer(std::move(g));
}

} // namespace

HaloConceptLook haloConceptLook(int hoverConcept)
{
    if (hoverConcept == 3) return HaloConceptLook::glowOutline;
    if (hoverConcept == 2) return HaloConceptLook::contrastWash;
    return HaloConceptLook::accentWash;
}

double haloConceptStrength(double strength) { return std::max(std::isfinite(strength) ? std::min(strength, 1.0) : 0.0, 0.35); }

Layer haloConceptLayer(const HaloConceptFx& fx, double light)
{
    const Rgba contrast = fx.isDark ? Rgba{0, 0, 0, 1} : Rgba{1, 1, 1, 1};
    const double s = haloConceptStrength(fx.strength);
    const Vec2 centre{fx.side / 2, fx.side / 2};
    const auto radial = [&](std::vector<GradientStop> stops) {
        return Fill(RadialGradient{std::move(stops), centre, fx.innerRadius, fx.outerRadius});
    };
    const Rgba clear{0, 0, 0, 0};
    GroupLayer stack;
    stack.key = "haloConceptShade|" + fx.identity;
    if (!fx.isDark)
        stack.children.push_back(ShapeLayer{fx.shape, radial({{0, withOpacity(contrast, 0)}, {0.5, clear}, {1, withOpacity(contrast, 0.13)}}), std::nullopt});
    else
        stack.children.push_back(ShapeLayer{fx.shape, radial({{0, Rgba{0, 0, 0, 0.1}}, {0.55, clear}}), std::nullopt});

    GroupLayer look;
    look.opacity = halo::unitClamp(light);
    look.key = "haloConceptLight|" + fx.identity;
    switch (haloConceptLook(fx.hoverConcept)) {
    case HaloConceptLook::glowOutline: {
        GroupLayer glow;
        glow.blurRadius = 6 * fx.scale;
        glow.rasterScale = 0.5;
        glow.children.push_back(stroked(fx.shape, withOpacity(fx.accent, 0.55 * s), 9 * fx.scale));
        look.children.push_back(std::move(glow));
        look.children.push_back(stroked(fx.shape, withOpacity(fx.accent, 0.7 * s), fx.scale));
        break;
    }
    case HaloConceptLook::contrastWash:
        look.children.push_back(ShapeLayer{
            fx.shape, radial({{0, withOpacity(contrast, 0)}, {0.55, withOpacity(contrast, 0.1 * s)}, {1, withOpacity(contrast, 0.32 * s)}}),
            std::nullopt});
        look.children.push_back(clippedStroke(fx.shape, withOpacity(contrast, 0.5 * s), fx.scale));
        break;
    case HaloConceptLook::accentWash:
        look.children.push_back(ShapeLayer{
            fx.shape, radial({{0, clear}, {0.45, withOpacity(fx.accent, 0)}, {1, withOpacity(fx.accent, 0.34 * s)}}), std::nullopt});
        look.children.push_back(clippedStroke(fx.shape, withOpacity(contrast, 0.6 * s), 1.1 * fx.scale));
        break;
    }
    GroupLayer out;
    out.children.push_back(std::move(stack));
    if (look.opacity > 0) out.children.push_back(std::move(look));
    return Layer(std::move(out));
}

DuziDesignDrawing haloConceptFx(const HaloConceptFx& fx, const DuziDesignFrame& frame)
{
    const double now = frame.environment.time;
    HaloConceptState scratch;
    HaloConceptState& state = halo::lookState(frame, "haloConcept|" + fx.identity, scratch);
    if (!state.seen || !frame.store) {
        state.seen = true;
        state.active = fx.active;
        state.light.reset(fx.active ? 1 : 0);
    } else if (state.active != fx.active) {
        state.active = fx.active;
        state.light.set(fx.active ? 1 : 0, now,
                        Transaction::animated(fx.active ? Animation::timingCurve(0.2, 0.8, 0.2, 1.0, 0.42)
                                                        : Animation::timingCurve(0.4, 0.0, 0.6, 1.0, 0.3)));
    }
    state.light.prune(now);
    if (!std::isfinite(fx.side) || !(fx.side > 0) || fx.shape.isEmpty()) return {};
    return {haloConceptLayer(fx, state.light.value(now)), state.light.isAnimating(now), std::nullopt};
}

} // namespace vorn
