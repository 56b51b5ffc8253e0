#include "duzi/designs/pieces/HaloChargeLight.h"

#include "duzi/designs/pieces/HaloCurves.h"

#include <algorithm>
#include <cmath>

namespace vorn {

using halo::steadyMask;
using halo::stroked;
using halo::withOpacity;

Path haloGlintBandRect(const HaloLocalShape& local, double pad)
{
    // The line is clipped to the outline, so the band need only reach a point past the outline's right
    // and bottom edges (where it rests). Its top-left corner stays where it was: the gradient is filled
    // along rows from there, and a row begun elsewhere comes out up to three levels apart. Filled out
    // to the box's far edges, each seat's first hover painted it over about half as many pixels again.
    const Box b = local.outline.controlBounds();
    if (local.outline.isEmpty() || !std::isfinite(b.x + b.y + b.width + b.height) || !(pad >= 0))
        return Path::rect({-pad, -pad, local.box.width + pad, local.box.height + pad});
    return Path::rect({-pad, -pad, b.x + b.width + 1 + pad, b.y + b.height + 1 + pad});
}

bool haloGlintReachesOutline(const HaloLocalShape& local, Vec2 anchor, double h, double shift)
{
    // The band's gradient runs along the down-right diagonal from (anchor - h) to (anchor + h), so it
    // is constant along x + y = c; it has light only a fraction (0, 0.34) of the way along, moved on by
    // the shift. The line is clipped to the outline, so it lies within the outline's x + y range.
    const Box b = local.outline.controlBounds();
    if (local.outline.isEmpty() || !(h > 0) || !std::isfinite(h + shift + anchor.x + anchor.y + b.x + b.y + b.width + b.height))
        return true;
    // Light and line meet short of this: the moved band is sampled a pixel either side of each point,
    // and the clip's antialiased edge reaches a pixel past the outline, each two points of x + y at one
    // pixel a point (less at denser scales).
    constexpr double kReach = 8;
    const double start = anchor.x + anchor.y - 2 * h + 2 * shift; // x + y where the band's light begins
    const double end = start + 0.34 * 4 * h;                      // and where it has died out again
    const double near = b.x + b.y, far = b.x + b.width + b.y + b.height;
    return start < far + kReach && end > near - kReach;
}

Box haloChargeDiscArea(Vec2 anchor, double full, double radius)
{
    // The disc is drawn over a square of half-side full + 1 scaled by radius / full.
    const double step = (full + 1) / 4;
    // A radius that is no number (a reach that is none) holds the whole square, as a finite area must.
    const double share = radius / full;
    const double reach = (full + 1) * (std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 1.0);
    const double half = std::max(std::ceil(reach / step - 1e-9), 1.0) * step;
    return {anchor.x - half, anchor.y - half, 2 * half, 2 * half};
}

HaloChargeFrame HaloChargeFrame::at(const HaloChargeLight& light, const HaloLocalShape& local, double level)
{
    HaloChargeFrame f;
    const double L = std::isfinite(level) ? level : 0;
    f.fill = halo::cubicOut((L - 0.04) / 0.72);
    f.bloom = halo::cubicOut((L - 0.08) / 0.70);
    f.glint = halo::cubicOut(L / 0.45);
    const double h = 0.9 * light.thickness;
    const double u = 1 - std::clamp(L / 0.8, 0.0, 1.0);
    f.shift = 1.6 * h * u * u * u;
    f.fillOpacity = std::min(4 * f.fill, 1.0);
    f.discRadius = std::max(f.fill * light.reach, 1.0);
    const Vec2 a = local.local(light.anchor);
    f.glintFrom = {(a.x - h + f.shift) / local.width, (a.y - h + f.shift) / local.height};
    f.glintTo = {(a.x + h + f.shift) / local.width, (a.y + h + f.shift) / local.height};
    return f;
}

Layer HaloChargeFrame::glintLayer(const HaloChargeLight& light, const HaloLocalShape& local, const HaloChargeFrame& f)
{
    const double scale = light.scale;
    // The band slides along the diagonal by `shift` and the line brightens by G: a kept band moved
    // and a kept line faded, over a band wide enough to cover the box at the largest shift.
    const double shift = f.shift;
    const double h = 0.9 * std::abs(light.thickness);
    const double pad = 1.6 * h + 1;
    const Vec2 a = local.local(light.anchor);
    const Vec2 from{a.x - h, a.y - h};
    const Vec2 to{a.x + h, a.y + h};
    LinearGradient band{{{0, {1, 1, 1, 0}}, {0.07, {1, 1, 1, 1}}, {0.16, {1, 1, 1, 1}}, {0.34, {1, 1, 1, 0}}, {1, {1, 1, 1, 0}}}, from, to};
    GroupLayer bandMask;
    bandMask.key = "haloChargeBand|" + light.identity;
    bandMask.transform = AffineTransform::translation(shift, shift);
    bandMask.children.push_back(ShapeLayer{haloGlintBandRect(local, pad), Fill(band), std::nullopt});
    GroupLayer line;
    line.key = "haloChargeGlintLine|" + light.identity;
    line.opacity = f.glint;
    line.clip = local.outline;
    line.children.push_back(stroked(local.outline, withOpacity(light.line, 0.95), 3.4 * scale));
    GroupLayer glint;
    glint.key = "haloChargeGlint|" + light.identity;
    glint.mask = std::make_shared<const Layer>(Layer(std::move(bandMask)));
    glint.children.push_back(std::move(line));
    return Layer(std::move(glint));
}

Layer HaloChargeFrame::layer(const HaloChargeLight& light, double level)
{
    const HaloLocalShape local = HaloLocalShape::of(light.shape, light.side, light.scale);
    const HaloChargeFrame f = at(light, local, level);
    const double scale = light.scale;
    const double strength = halo::unitClamp(light.strength);
    GroupLayer stack;

    // The blurred layers rise by their opacity alone, so their rasters are made once and only fade.
    if (light.bloom && f.bloom > 0) {
        GroupLayer bloom;
        bloom.key = "haloChargeBloom|" + light.identity;
        bloom.opacity = f.bloom;
        bloom.blurRadius = 4 * scale;
        bloom.rasterScale = 0.5;
        bloom.children.push_back(stroked(local.outline, withOpacity(*light.bloom, strength * 0.26), 8 * scale));
        stack.children.push_back(std::move(bloom));
    }

    if (!light.fillColours.empty() && f.fillOpacity > 0) {
        const Vec2 centre{light.side / 2 - local.box.x, light.side / 2 - local.box.y};
        Fill paint = light.fillColours.front();
        if (light.fillColours.size() > 1)
            paint = RadialGradient{evenStops(light.fillColours), centre, light.fillStart, light.fillEnd};
        // The disc is kept at its full reach and scaled down to this frame's radius, and the fill under
        // it is kept too: a rising light only composites two rasters. It is kept round the origin and
        // moved to the anchor, so every light of one reach shares its picture: a seat lit for the first
        // time does not make one (its soft edge, resampled at a fraction of a pixel, comes out within
        // two levels of the disc drawn in place).
        const Vec2 a = local.local(light.anchor);
        const double full = std::max(std::isfinite(light.reach) ? light.reach : 1.0, 1.0);
        const RadialGradient disc{{{0, {1, 1, 1, 1}}, {0.68, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}, {0, 0}, 0, full};
        GroupLayer discMask;
        discMask.key = "haloChargeDisc|" + std::to_string(full);
        discMask.transform = AffineTransform::scaling(f.discRadius / full).then(AffineTransform::translation(a.x, a.y));
        discMask.children.push_back(ShapeLayer{Path::rect({-full - 1, -full - 1, 2 * full + 2, 2 * full + 2}), Fill(disc), std::nullopt});
        GroupLayer filled;
        filled.key = "haloChargeFillPaint|" + light.identity;
        filled.children.push_back(ShapeLayer{local.outline, paint, std::nullopt});
        // Kept too: once the disc has grown (and until it shrinks) the spring's long tail only fades it.
        GroupLayer fill;
        fill.key = "haloChargeFill|" + light.identity;
        fill.opacity = f.fillOpacity;
        fill.mask = std::make_shared<const Layer>(steadyMask(Layer(std::move(discMask)), haloChargeDiscArea(a, full, f.discRadius)));
        fill.children.push_back(std::move(filled));
        stack.children.push_back(std::move(fill));
    }

    if (f.fill > 0) {
        GroupLayer rim;
        rim.key = "haloChargeRim|" + light.identity;
        rim.opacity = f.fill;
        rim.clip = local.outline;
        rim.blurRadius = 0.5 * scale;
        rim.children.push_back(stroked(local.outline, withOpacity(light.accent, strength * 0.3), 2.4 * scale));
        stack.children.push_back(std::move(rim));
    }

    if (f.glint > 0 && haloGlintReachesOutline(local, local.local(light.anchor), 0.9 * std::abs(light.thickness), f.shift))
        stack.children.push_back(glintLayer(light, local, f));

    stack.transform = AffineTransform::translation(local.box.x, local.box.y);
    return Layer(std::move(stack));
}

DuziDesignDrawing haloChargeLight(const HaloChargeLight& light, const DuziDesignFrame& frame)
{
    const double now = frame.environment.time;
    HaloChargeLightState scratch;
    HaloChargeLightState& state = halo::lookState(frame, "haloCharge|" + light.identity, scratch);
    if (!state.seen) {
        state.seen = true;
        state.active = light.active;
        if (light.active) state.level.set(1, now, Transaction::animated(Animation::spring(0.52, 1)));
    } else if (state.active != light.active) {
        state.active = light.active;
        state.level.set(light.active ? 1 : 0, now, Transaction::animated(Animation::spring(light.active ? 0.52 : 0.46, 1)));
    }
    if (!frame.store) state.level.reset(light.active ? 1 : 0); // a one-off drawing shows the settled look
    state.level.prune(now);
    const double level = state.level.value(now);
    const bool moving = state.level.isAnimating(now);
    if (!light.active && level <= 0.001) return {};
    if (!std::isfinite(light.side) || !(light.side > 0) || light.shape.isEmpty()) return {};
    Layer drawn = HaloChargeFrame::layer(light, level);
    if (!moving) std::get<GroupLayer>(drawn.node).key = "haloCharge|" + light.identity;
    GroupLayer look;
    look.children.push_back(std::move(drawn));
    return {Layer(std::move(look)), moving, std::nullopt};
}

} // namespace vorn
