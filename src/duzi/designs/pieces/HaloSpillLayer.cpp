#include "duzi/designs/pieces/HaloSpillLayer.h"

#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/HaloCurves.h"
#include "duzi/designs/pieces/HaloLocalShape.h"
#include "toolkit/layer/KeptMemo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <variant>

namespace vorn {

using halo::stroked;
using halo::withOpacity;

namespace {

bool litInRange(const HaloSpillLayer& layer)
{
    return layer.lit && *layer.lit >= 0 && *layer.lit < static_cast<int>(layer.seats.size());
}

// Whether the seat's outline is smooth all round: a capsule whose inner edge is an arc (a band too
// thick for one closes with a straight line, which meets the caps at corners).
bool smoothOutline(const DuziSlotShape& seat)
{
    const double band = seat.outerRadius - seat.innerRadius;
    return std::holds_alternative<DuziSlotShape::Capsule>(seat.kind) && (seat.innerRadius + seat.outerRadius) / 2 - 0.23 * band > 0;
}

} // namespace

double haloSpillWeight(const HaloSpillLayer& layer, int i)
{
    if (!litInRange(layer) || i == *layer.lit) return 0;
    const int n = static_cast<int>(layer.seats.size());
    if (i < 0 || i >= n) return 0;
    int d = std::abs(i - *layer.lit);
    if (layer.wraps) d = std::min(d, n - d);
    return d == 1 ? 0.62 : d == 2 ? 0.2 : 0;
}

Vec2 haloSpillSource(const HaloSpillLayer& layer)
{
    if (!litInRange(layer)) return {0, 0};
    const DuziSlotShape& seat = layer.seats[static_cast<std::size_t>(*layer.lit)];
    const double v = (seat.startAngle + seat.endAngle) / 2;
    const double m = (seat.innerRadius + seat.outerRadius) / 2;
    return {layer.side / 2 + m * std::cos(v), layer.side / 2 + m * std::sin(v)};
}

void HaloSpillSeat::sync(double newWeight, Vec2 newSource, double now)
{
    const bool first = !seen;
    if (!first && newWeight == weight && newSource == source) return;
    seen = true;
    weight = newWeight;
    source = newSource;
    level.prune(now);
    if (weight > 0 && level.value(now) < 0.001) {
        // A dark seat lights from the right place without sliding there.
        sx.reset(source.x);
        sy.reset(source.y);
        level.set(weight, now, Transaction::animated(Animation::spring(0.62, 1).delayed(0.04)));
    } else if (weight > 0) {
        const Transaction glide = Transaction::animated(Animation::spring(0.58, 1));
        level.set(weight, now, glide);
        sx.set(source.x, now, glide);
        sy.set(source.y, now, glide);
    } else if (!first) {
        level.set(0, now, Transaction::animated(Animation::spring(0.5, 1)));
    }
}

double haloSpillGridStep(double reach, double level)
{
    const double fine = std::max(1.0, std::ceil((std::isfinite(reach) ? reach : 1) / 64));
    // The light's alpha falls by at most 1 / reach a point, so on the fine grid a snapped light is off
    // by under 1 / 64 of full light. The seat is shown at `level`, which scales that error too: a seat
    // at a quarter of its light can snap to a grid four times coarser for the same error on screen.
    // The coarse grids are whole multiples of the fine one, so a light that stands still keeps its
    // place while its level fades through them.
    const double L = std::isfinite(level) ? std::clamp(level, 0.0, 1.0) : 1;
    int coarser = 0;
    while (coarser < 5 && L * (1 << (coarser + 1)) <= 1) ++coarser;
    return fine * (1 << coarser);
}

HaloSpillLookInput HaloSpillLookInput::of(const HaloSpillLayer& spill, const DuziSlotShape& seat, const std::string& key)
{
    return {seat, spill.side, spill.scale, spill.strength, spill.reachScale, spill.accent, spill.line, spill.bloom, key};
}

HaloSpillLook HaloSpillLook::of(const HaloSpillLookInput& input)
{
    // Read from `input` only: whatever else the look read would be missing from what it is kept under.
    const HaloSpillLookInput& spill = input;
    const DuziSlotShape& seat = input.seat;
    const std::string& key = input.key;
    HaloSpillLook look;
    static_cast<HaloSpillLookInput&>(look) = input;
    look.local = HaloLocalShape::of(duziSlotShapePath(seat, {0, 0, spill.side, spill.side}), spill.side, spill.scale);
    const HaloLocalShape& local = look.local;
    const double scale = spill.scale;
    const double strength = halo::unitClamp(spill.strength);
    const double reachScale = std::isfinite(spill.reachScale) ? spill.reachScale : 1;
    look.reach = std::max(1.45 * (seat.outerRadius - seat.innerRadius) * reachScale, 1.0);
    // The seat's lit look never changes while its share and source move: one keyed raster, masked by
    // the light and faded each frame.
    GroupLayer stack;
    stack.key = key;
    if (spill.bloom) {
        GroupLayer bloom;
        bloom.blurRadius = 4 * scale;
        bloom.rasterScale = 0.5;
        ShapeLayer outline = stroked(local.outline, withOpacity(*spill.bloom, 0.26 * strength), 8 * scale);
        // A capsule's outline turns no corner, so no join is mitred: round joins draw the same pixels,
        // and the renderer then sizes the bloom by its half width rather than four of them. Its picture,
        // and the lit picture masked afresh on every frame of a glide, lose that wide clear margin.
        if (smoothOutline(seat)) outline.stroke->join = LineJoin::round;
        bloom.children.push_back(std::move(outline));
        stack.children.push_back(std::move(bloom));
    }
    const Vec2 centre{spill.side / 2 - local.box.x, spill.side / 2 - local.box.y};
    stack.children.push_back(ShapeLayer{
        local.outline,
        Fill(RadialGradient{evenStops({withOpacity(spill.accent, 0.5 * strength), withOpacity(spill.accent, 0.05 * strength)}),
                            centre, seat.innerRadius, seat.outerRadius}),
        std::nullopt});
    GroupLayer glow;
    glow.clip = local.outline;
    glow.blurRadius = 0.5 * scale;
    glow.children.push_back(stroked(local.outline, withOpacity(spill.accent, 0.3 * strength), 2.4 * scale));
    stack.children.push_back(std::move(glow));
    stack.children.push_back(stroked(local.outline, withOpacity(spill.line, 0.5), 1.1 * scale));
    look.stack = Layer(std::move(stack));
    return look;
}

Layer HaloSpillFrame::layer(const HaloSpillLayer& spill, const DuziSlotShape& seat, double level, Vec2 source, const std::string& key)
{
    return layer(HaloSpillLook::of(spill, seat, key), level, source);
}

Layer HaloSpillFrame::layer(const HaloSpillLook& look, double level, Vec2 source)
{
    const HaloLocalShape& local = look.local;
    const double scale = look.scale;
    const double r = look.reach;

    // The light is kept round the origin and moved to its source, placed on a grid of whole points
    // (see haloSpillGridStep): the long, slow end of a glide keeps its raster instead of making one a
    // frame, and on whole points (the box's corner is on one too) the light is copied into the mask,
    // not resampled.
    const double step = haloSpillGridStep(r, level);
    const auto onGrid = [step](double v) { return std::round(v / step) * step; };
    const Vec2 exact = local.local(source);
    const Vec2 s{onGrid(exact.x), onGrid(exact.y)};
    RadialGradient light{{{0, {1, 1, 1, 1}}, {0.3, {1, 1, 1, 0.7}}, {1, {1, 1, 1, 0}}}, {0, 0}, 0, r};
    GroupLayer moved;
    // The light depends on its reach alone, so every seat of a layer shares one raster of it and a seat
    // lit for the first time does not fill a new one.
    moved.key = "haloSpillLight|" + std::to_string(r);
    moved.transform = AffineTransform::translation(s.x, s.y);
    moved.children.push_back(ShapeLayer{Path::rect({-r, -r, 2 * r, 2 * r}), Fill(light), std::nullopt});
    // The seat's look reaches past its outline by the bloom's miters (half of 8 × scale, four times) and
    // its blur (three times 4 × scale); the mask's clear area holds all of it, so the masked picture
    // keeps one size while the light slides.
    const double reach = 28 * (std::isfinite(scale) ? std::abs(scale) : 1) + 2;
    GroupLayer lit;
    lit.mask = std::make_shared<const Layer>(
        halo::steadyMask(Layer(std::move(moved)), {-reach, -reach, local.box.width + 2 * reach, local.box.height + 2 * reach}));
    lit.opacity = halo::shownLevel(level);
    lit.transform = AffineTransform::translation(local.box.x, local.box.y);
    lit.children.push_back(look.stack);
    return Layer(std::move(lit));
}

DuziDesignDrawing haloSpillLayer(const HaloSpillLayer& spill, const DuziDesignFrame& frame)
{
    const double now = frame.environment.time;
    if (!std::isfinite(spill.side) || !(spill.side > 0)) return {};
    const Vec2 source = haloSpillSource(spill);
    DuziDesignDrawing drawing;
    GroupLayer stack;
    for (std::size_t i = 0; i < spill.seats.size(); ++i) {
        const double weight = haloSpillWeight(spill, static_cast<int>(i));
        HaloSpillSeat scratch;
        HaloSpillSeat& seat = halo::lookState(frame, "haloSpill|" + spill.identity + "|" + std::to_string(i), scratch);
        seat.sync(weight, source, now);
        if (!frame.store) { // a one-off drawing shows the settled look
            seat.level.reset(weight);
            seat.sx.reset(source.x);
            seat.sy.reset(source.y);
        }
        seat.level.prune(now);
        const double level = seat.level.value(now);
        const bool moving = !seat.settled(now);
        drawing.animating = drawing.animating || moving;
        if (level <= 0.001 && weight <= 0) continue;
        // A seat whose light has not yet risen past half a level of 256 draws no pixel; left in, its
        // unknown picture would count its whole reach as changed on every frame of the rise's delay.
        if (halo::unitClamp(level) * 256 < 0.5) continue;
        const std::string key = "haloSpill|" + spill.identity + "|" + std::to_string(i);
        // The seat's look is made again only when what it is made from changes, not on every frame of
        // its glide or fade.
        const HaloSpillLookInput input = HaloSpillLookInput::of(spill, spill.seats[i], key);
        thread_local KeptMemo<HaloSpillLookInput, HaloSpillLook> looks("halo spill looks", 64);
        const HaloSpillLook& look = looks.get(input, [&] { return HaloSpillLook::of(input); });
        Layer frameLayer = HaloSpillFrame::layer(look, level, {seat.sx.value(now), seat.sy.value(now)});
        // Kept while its source stands still: a seat lighting or fading in place only changes opacity.
        std::get<GroupLayer>(frameLayer.node).key = key + "|lit";
        stack.children.push_back(std::move(frameLayer));
    }
    if (stack.children.empty()) return drawing;
    drawing.layer = Layer(std::move(stack));
    return drawing;
}

} // namespace vorn
