#include "duzi/designs/pieces/HaloSquash.h"

#include "duzi/designs/pieces/DuziSlotShapes.h"
#include "duzi/designs/pieces/HaloCurves.h"
#include "duzi/designs/pieces/HaloLocalShape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

struct Key {
    double x;
    double k;
};
constexpr std::array<Key, 4> kKeys{{{0, 1.0}, {0.077, 0.86}, {0.24, 1.16}, {0.48, 1.07}}};

bool finiteAll(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

Layer transformed(Layer content, const AffineTransform& transform)
{
    if (transform.isIdentity()) return content;
    GroupLayer group;
    group.transform = transform;
    group.children.push_back(std::move(content));
    return Layer(std::move(group));
}

} // namespace

double haloSquashCurve(double x)
{
    if (!std::isfinite(x) || x <= 0) return 1;
    if (x > kKeys.back().x) return kKeys.back().k;
    for (std::size_t i = 1; i < kKeys.size(); ++i) {
        if (x <= kKeys[i].x) {
            const double t = (x - kKeys[i - 1].x) / (kKeys[i].x - kKeys[i - 1].x);
            return kKeys[i - 1].k + (kKeys[i].k - kKeys[i - 1].k) * halo::smoothstep(t);
        }
    }
    return kKeys.back().k;
}

double haloSquash(double intro, double outro)
{
    const double k = haloSquashCurve(0.48 * (std::isfinite(intro) ? intro : 0));
    return k + (std::isfinite(outro) ? outro : 0) * (1 - k);
}

AffineTransform HaloSquashEffect::transform(double factor, double angle, Vec2 anchor)
{
    if (!finiteAll({factor, angle, anchor.x, anchor.y}) || factor == 1) return AffineTransform::identity();
    return AffineTransform::translation(-anchor.x, -anchor.y)
        .then(AffineTransform::rotation(-angle))
        .then(AffineTransform::scaling(factor, 1))
        .then(AffineTransform::rotation(angle))
        .then(AffineTransform::translation(anchor.x, anchor.y));
}

double haloShownSquash(double factor, double angle, Vec2 anchor, Vec2 frame)
{
    if (!finiteAll({factor, angle, anchor.x, anchor.y, frame.x, frame.y})) return factor;
    // A point moves by (factor − 1) times its distance from the anchor along the axis; over the frame
    // that distance is largest at a corner.
    const double ux = std::cos(angle), uy = std::sin(angle);
    double reach = 0;
    for (const double x : {0.0, frame.x})
        for (const double y : {0.0, frame.y})
            reach = std::max(reach, std::abs((x - anchor.x) * ux + (y - anchor.y) * uy));
    return std::abs(factor - 1) * reach < haloSquashRestSnap ? 1 : factor;
}

Path haloSquashedShapePath(const HaloSquashedShape& shape, Box rect)
{
    Path path = duziSlotShapePath(shape.base, rect);
    if (path.isEmpty()) return path;
    if (shape.shift != 0 && std::isfinite(shape.shift))
        path = transformedPath(path, AffineTransform::rotationAbout(rect.centre(), shape.shift * std::numbers::pi / 180));
    if (shape.squeezes) {
        const Vec2 p{rect.width * shape.anchor.x, rect.height * shape.anchor.y};
        const AffineTransform squash = HaloSquashEffect::transform(haloSquash(shape.intro, shape.outro), shape.angle, p);
        if (!squash.isIdentity()) path = transformedPath(path, squash);
    }
    return path;
}

DuziDesignDrawing haloChargeSquashSmooth(const HaloChargeSquashSmooth& modifier, DuziDesignDrawing content,
                                         const DuziDesignFrame& frame)
{
    if (!modifier.enabled) return content;
    const double now = frame.environment.time;
    HaloChargeSquashState scratch;
    HaloChargeSquashState& state = halo::lookState(frame, "haloSquash|" + modifier.identity, scratch);
    if (!state.seen) {
        state.seen = true; // the first value is where the seat starts, not a change
        state.active = modifier.active;
    } else if (state.active != modifier.active) {
        state.active = modifier.active;
        if (modifier.active) {
            state.intro.reset(0);
            state.outro.reset(0);
            state.intro.set(1, now, Transaction::animated(Animation::linear(0.48)));
        } else {
            state.outro.set(1, now, Transaction::animated(Animation::spring(0.36, 1)));
        }
    }
    state.intro.prune(now);
    state.outro.prune(now);
    const Vec2 anchor{modifier.size.x * modifier.anchor.x, modifier.size.y * modifier.anchor.y};
    const double factor = haloShownSquash(haloSquash(state.intro.value(now), state.outro.value(now)), modifier.angle, anchor, modifier.size);
    // The seat is kept as one picture at the ring's own pixels per point, which the squash turns into
    // place as its own transform: a squash along a slanted axis is a turned draw, the dearest the
    // compositor makes, and carried down to each of the seat's pictures (face, bloom, fill, rim, glint)
    // it was made five times a seat on every frame. While the light moves the picture is made again,
    // from the pieces' pictures copied upright, which costs less than the four turned draws it spares.
    const AffineTransform squash = HaloSquashEffect::transform(factor, modifier.angle, anchor);
    if (!squash.isIdentity()) {
        GroupLayer squashed;
        squashed.key = "haloSquashed|" + modifier.identity;
        squashed.transform = squash;
        squashed.children.push_back(std::move(content.layer));
        content.layer = Layer(std::move(squashed));
    }
    content.animating = content.animating || !state.settled(now);
    return content;
}

DuziDesignDrawing haloGlassSquashLayers(const HaloGlassSquashLayers& modifier, DuziDesignDrawing content)
{
    if (!modifier.enabled) return content;
    AffineTransform transform = AffineTransform::identity();
    if (modifier.shift != 0 && std::isfinite(modifier.shift))
        transform = AffineTransform::rotationAbout({modifier.size.x / 2, modifier.size.y / 2}, modifier.shift * std::numbers::pi / 180);
    if (modifier.squeezes) {
        const Vec2 anchor{modifier.size.x * modifier.anchor.x, modifier.size.y * modifier.anchor.y};
        transform = transform.then(HaloSquashEffect::transform(haloSquash(modifier.intro, modifier.outro), modifier.angle, anchor));
    }
    content.layer = transformed(std::move(content.layer), transform);
    return content;
}

} // namespace vorn
