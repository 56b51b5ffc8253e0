#include "duzi/designs/pieces/HaloAurora.h"

#include "duzi/designs/pieces/HaloCurves.h"
#include "duzi/designs/pieces/HaloLocalShape.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <numbers>

namespace vorn {

using halo::exponentialOut;
using halo::withOpacity;

namespace {

constexpr double kTau = 2 * std::numbers::pi;

ShapeLayer auroraFilled(const Path& path, Fill paint) { return ShapeLayer{path, std::move(paint), std::nullopt}; }

Layer circleOf(Vec2 centre, double diameter, Rgba colour, BlendMode blend)
{
    GroupLayer g;
    g.blendMode = blend;
    g.children.push_back(auroraFilled(Path::circle(centre, diameter / 2), colour));
    return Layer(std::move(g));
}

} // namespace

HaloAuroraFrame HaloAuroraFrame::at(const HaloAuroraFx& fx, double level)
{
    HaloAuroraFrame f;
    f.unit = fx.thickness ? *fx.thickness : fx.outerRadius - fx.innerRadius;
    const double v = (fx.startAngle + fx.endAngle) / 2;
    const double m = (fx.innerRadius + fx.outerRadius) / 2;
    f.anchor = fx.anchor ? *fx.anchor : Vec2{fx.side / 2 + m * std::cos(v), fx.side / 2 + m * std::sin(v)};
    f.unitAnchor = fx.side > 1 ? Vec2{f.anchor.x / fx.side, f.anchor.y / fx.side} : f.anchor;
    const double j = 0.9 * (std::isfinite(level) ? level : 0);
    f.reveal = exponentialOut((j - 0.06) / 0.76);
    f.depthEdge = exponentialOut((j - 0.13) / 0.64);
    f.spark = exponentialOut((j - 0.11) / 0.38);
    f.edgeFade = exponentialOut(j / 0.3);
    if (j < 0) f.rim = 0;
    else if (j < 0.1) f.rim = 1 - std::pow(1 - j / 0.1, 3);
    else if (j < 0.26) f.rim = 1;
    else f.rim = 0.85;
    f.along = {-std::sin(v), std::cos(v)};
    f.inward = {-std::cos(v), -std::sin(v)};
    return f;
}

double HaloAuroraEdge::phase(double elapsed)
{
    // The phase wraps each lap, so the highlight draws the very same tree a lap apart.
    const double turns = elapsed / lap - std::floor(elapsed / lap);
    return std::isfinite(turns) ? turns * kTau : 0;
}

Layer HaloAuroraEdge::layer(const Path& shape, double scale, Vec2 centre, double fade, double elapsed)
{
    GroupLayer edge;
    if (!(fade > 0) || shape.isEmpty()) return Layer(std::move(edge));
    const double theta = phase(elapsed);
    // Stroking the outline with a turning gradient every frame cost most of the aurora's frame. The
    // stroke and the gradient are each kept instead: the stroke's coverage, and the gradient in the
    // stroke's colour round the origin, turned to this frame's phase and moved to the centre. The
    // turned gradient is the drawn content and the stroke its mask, not the other way round: a mask's
    // turned picture is drawn by Qt's general path, content by the renderer's own (several times
    // cheaper), and the stroke's coverage lands on whole pixels. The gradient's disc reaches past the
    // farthest corner of the outline; its radius is rounded up to whole steps so that seats of one layer
    // share it. A disc rather than its square: its kept picture then has a clear pixel round its edge,
    // which the renderer's own turned draw asks for.
    const Box bounds = shape.controlBounds();
    double reach = 0;
    for (Vec2 corner : {Vec2{bounds.x, bounds.y}, Vec2{bounds.x + bounds.width, bounds.y}, Vec2{bounds.x, bounds.y + bounds.height},
                        Vec2{bounds.x + bounds.width, bounds.y + bounds.height}})
        reach = std::max(reach, std::hypot(corner.x - centre.x, corner.y - centre.y));
    reach = std::ceil((reach + 2.4 * std::abs(scale) + 2) / 16) * 16;
    if (!std::isfinite(reach)) return Layer(std::move(edge));
    const std::size_t outline = std::hash<Path>()(shape);
    const auto ring = [&](Rgba colour, double ends, double middle, double width) {
        std::size_t look = outline;
        for (double v : {colour.red, colour.green, colour.blue, width})
            look = look * 1099511628211u ^ std::hash<double>()(v);
        GroupLayer line;
        line.key = "haloAuroraEdgeLine|" + std::to_string(look);
        line.children.push_back(halo::stroked(shape, colour, width));
        GroupLayer sweep;
        sweep.key = "haloAuroraSweep|";
        for (double v : {colour.red, colour.green, colour.blue, ends, middle, reach}) sweep.key += std::to_string(v) + "|";
        sweep.transform = AffineTransform::rotation(theta).then(AffineTransform::translation(centre.x, centre.y));
        sweep.children.push_back(auroraFilled(Path::circle({0, 0}, reach),
                                        AngularGradient{{{0, withOpacity(colour, ends)},
                                                         {0.3, withOpacity(colour, middle)},
                                                         {0.7, withOpacity(colour, middle)},
                                                         {1, withOpacity(colour, ends)}},
                                                        {0, 0}, 0, kTau}));
        GroupLayer lit;
        lit.opacity = halo::unitClamp(fade);
        lit.mask = std::make_shared<const Layer>(Layer(std::move(line)));
        lit.children.push_back(Layer(std::move(sweep)));
        return Layer(std::move(lit));
    };
    edge.children.push_back(ring({0.62, 0.75, 1.0, 1}, 0.26, 0.08, 2.4 * scale));
    edge.children.push_back(ring({0.92, 0.95, 1.0, 1}, 0.95, 0.42, 1.3 * scale));
    return Layer(std::move(edge));
}

Layer HaloAuroraBlobs::layer(double th, double box, Vec2 along, Vec2 inward, double reveal, double size, double t,
                             const std::string& revealKey)
{
    const double u = th * size / 66;
    const double s1 = std::sin(1.15 * t), s2 = std::sin(-0.95 * t), s3 = std::sin(1.4 * t);
    const Vec2 mid{box / 2, box / 2};
    const auto at = [&](double a, double b) { return Vec2{mid.x + a * along.x + b * inward.x, mid.y + a * along.y + b * inward.y}; };
    struct Light {
        Rgba colour;
        double diameter;
        Vec2 centre;
    };
    const Light lights[] = {
        {{0.03, 0.15, 1.00, 1}, 0.62 * th * size, at((11 * s1 + 1) * u, 3 * u)},
        {{0.56, 0.22, 1.00, 1}, 0.55 * th * size, at((11 * s2 - 0.1) * u, -4 * u)},
        {{0.55, 0.86, 1.00, 1}, 0.46 * th * size, at((5 * s3 + 10) * u, (3 * s3 + 11) * u)},
    };
    GroupLayer drift;
    drift.compositingGroup = true;
    drift.blurRadius = 0.1 * th;
    drift.rasterScale = 0.5;
    for (const Light& l : lights) drift.children.push_back(circleOf(l.centre, l.diameter, l.colour, BlendMode::screen));
    GroupLayer again;
    again.opacity = 0.5;
    again.blendMode = BlendMode::screen;
    for (const Light& l : lights) again.children.push_back(circleOf(l.centre, l.diameter, l.colour, BlendMode::screen));
    drift.children.push_back(std::move(again));

    const double d = std::max(1.5 * th * size * reveal, 1.0);
    GroupLayer maskGroup;
    maskGroup.key = revealKey;
    maskGroup.blurRadius = 0.14 * th;
    maskGroup.rasterScale = 0.5;
    maskGroup.children.push_back(auroraFilled(Path::circle(mid, d / 2), Rgba{1, 1, 1, 1}));
    // Everything in here is soft: the revealed lights are made at half the target's pixels (the lights
    // and their reveal at the same pixels as before, no longer scaled up twice).
    drift.rasterScale = 1;
    maskGroup.rasterScale = 1;
    GroupLayer revealed;
    revealed.rasterScale = 0.5;
    revealed.mask = std::make_shared<const Layer>(Layer(std::move(maskGroup)));
    revealed.children.push_back(std::move(drift));
    return Layer(std::move(revealed));
}

Layer HaloAuroraFrame::layer(const HaloAuroraFx& fx, double level, double edgeElapsed, double blobsElapsed)
{
    const HaloAuroraFrame f = at(fx, level);
    const double R = f.unit;
    const double scale = fx.scale;
    const bool depth = fx.depth > 0;
    const Path& shape = fx.shape;
    GroupLayer stack;

    if (depth) {
        GroupLayer edge;
        edge.blurRadius = 0.015 * R;
        edge.children.push_back(halo::stroked(shape, Rgba{0.30, 0.38, 1.00, f.depthEdge * 0.14 * (1 - 0.28 * 0.853553)}, 0.02 * R));
        stack.children.push_back(std::move(edge));
    }

    // The pane: base, lights and depth shading, fading out well inside the outline.
    GroupLayer pane;
    pane.contrast = 1.12;
    pane.saturation = 1.28;
    {
        GroupLayer mask;
        mask.blurRadius = 0.19 * R;
        mask.rasterScale = 0.5;
        mask.key = "haloAuroraMask|" + fx.identity;
        GroupLayer shrunk;
        shrunk.transform = AffineTransform::scalingAbout({f.unitAnchor.x * fx.side, f.unitAnchor.y * fx.side}, 0.8);
        shrunk.children.push_back(auroraFilled(shape, Rgba{1, 1, 1, 1}));
        mask.children.push_back(std::move(shrunk));
        pane.mask = std::make_shared<const Layer>(Layer(std::move(mask)));
    }
    GroupLayer base;
    base.key = "haloAuroraBase|" + fx.identity;
    base.opacity = halo::unitClamp(f.reveal);
    base.children.push_back(auroraFilled(shape, Rgba{0.09, 0.11, 0.50, 1}));
    pane.children.push_back(std::move(base));
    const double box = 3.8 * R;
    // The revealed lights screen straight onto the base: one offscreen pass for the mask and the blend.
    Layer lights = HaloAuroraBlobs::layer(R, box, f.along, f.inward, f.reveal, fx.auroraSize, blobsElapsed, "haloAuroraReveal|" + fx.identity);
    std::get<GroupLayer>(lights.node).blendMode = BlendMode::screen;
    std::get<GroupLayer>(lights.node).transform = AffineTransform::translation(f.anchor.x - box / 2, f.anchor.y - box / 2);
    pane.children.push_back(std::move(lights));
    if (depth) {
        GroupLayer shade;
        shade.opacity = halo::unitClamp(f.reveal);
        shade.children.push_back(auroraFilled(shape, RadialGradient{{{0, {0, 0, 0, 0.6}}, {0.78, {0, 0, 0, 0}}, {1, {1, 1, 1, 0.05}}},
                                                              {fx.side / 2, fx.side / 2}, fx.innerRadius, fx.outerRadius}));
        pane.children.push_back(std::move(shade));
    }
    stack.children.push_back(std::move(pane));

    GroupLayer spark;
    spark.key = "haloAuroraSpark|" + fx.identity;
    spark.blurRadius = 0.035 * R;
    spark.opacity = halo::unitClamp(0.34 * f.spark);
    spark.children.push_back(auroraFilled(Path::roundedRect(Box::centred(f.anchor, 0.26 * R, 0.26 * R), 0.14 * R), Rgba{1, 1, 1, 1}));
    stack.children.push_back(std::move(spark));

    GroupLayer rim;
    rim.key = "haloAuroraRim|" + fx.identity;
    rim.opacity = halo::unitClamp(0.12 * f.rim);
    rim.children.push_back(halo::stroked(shape, Rgba{1, 1, 1, 1}, scale));
    stack.children.push_back(std::move(rim));

    stack.children.push_back(
        HaloAuroraEdge::layer(shape, scale, {f.unitAnchor.x * fx.side, f.unitAnchor.y * fx.side}, f.edgeFade, edgeElapsed));
    return Layer(std::move(stack));
}

DuziDesignDrawing haloAuroraFx(const HaloAuroraFx& fx, const DuziDesignFrame& frame)
{
    const double now = frame.environment.time;
    HaloAuroraState scratch;
    HaloAuroraState& state = halo::lookState(frame, "haloAurora|" + fx.identity, scratch);
    if (!state.seen) {
        state.seen = true;
        state.active = fx.active;
        if (fx.active) state.level.set(1, now, Transaction::animated(Animation::linear(0.75)));
    } else if (state.active != fx.active) {
        state.active = fx.active;
        state.level.set(fx.active ? 1 : 0, now, Transaction::animated(Animation::linear(fx.active ? 0.75 : 0.28)));
    }
    if (!frame.store) state.level.reset(fx.active ? 1 : 0);
    state.level.prune(now);
    const double level = state.level.value(now);
    if (!fx.active && level <= 0.001) {
        state.present = false;
        return {};
    }
    if (!state.present) {
        state.present = true;
        state.t0 = now;
    }
    if (!std::isfinite(fx.side) || !(fx.side > 0) || fx.shape.isEmpty()) return {};
    const double elapsed = now - state.t0;
    // The edge and the lights move on every display frame while the aurora is shown.
    return {HaloAuroraFrame::layer(fx, level, elapsed, elapsed), true, 0.0};
}

} // namespace vorn
