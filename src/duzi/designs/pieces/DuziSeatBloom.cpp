#include "duzi/designs/pieces/DuziSeatBloom.h"

#include "duzi/designs/pieces/DuziGlow.h"
#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/designs/pieces/DuziOrnamentLevel.h"

#include <cmath>

namespace vorn {

using namespace ornament;

Rgba lightenedTowardWhite(Rgba colour, double amount)
{
    const double t = std::isfinite(amount) ? std::clamp(amount, 0.0, 1.0) : 0.0;
    return {colour.red + t * (1 - colour.red), colour.green + t * (1 - colour.green), colour.blue + t * (1 - colour.blue),
            colour.alpha};
}

std::array<double, 4> duziBloomPool(bool isDark)
{
    return isDark ? std::array<double, 4>{0.9, 0.6, 0.18, 0} : std::array<double, 4>{0.13, 0.08, 0.02, 0};
}

Layer duziSeatBloomLayer(const DuziSeatBloom& bloom, double level)
{
    const Path& shape = bloom.shape;
    const double s = bloom.scale;
    if (shape.isEmpty() || !std::isfinite(s) || !(s > 0)) return Layer{};
    Box frame{0, 0, bloom.side, bloom.side};
    if (!std::isfinite(bloom.side) || !(bloom.side > 0)) frame = shape.controlBounds();
    const Vec2 middle{frame.x + frame.width / 2 + finiteOr(bloom.centre.x, 0), frame.y + frame.height / 2 + finiteOr(bloom.centre.y, 0)};
    const double radius = finiteOr(bloom.radius, 0);

    // 1. The pool and the glow disc around the bloom's middle.
    GroupLayer light;
    if (radius > 0) {
        const std::array<double, 4> pool = duziBloomPool(bloom.isDark);
        light.children.push_back(filled(Path::circle(middle, 0.72 * radius),
                                        RadialGradient{evenStops({Rgba{0, 0, 0, pool[0]}, Rgba{0, 0, 0, pool[1]},
                                                                  Rgba{0, 0, 0, pool[2]}, Rgba{0, 0, 0, pool[3]}}),
                                                       middle, 0, 0.72 * radius}));
        GroupLayer disc = group({duziGlowDiscLayer(DuziGlowDisc{bloom.colour, bloom.strength, bloom.spread, radius})});
        disc.transform = AffineTransform::translation(middle.x - radius, middle.y - radius);
        light.children.push_back(std::move(disc));
    }
    // 2. Kept inside the seat, fading before its edges: the seat less a 6·scale strip inside its
    // outline, softened.
    GroupLayer cut = group({stroked(shape, Rgba{0, 0, 0, 1}, 12 * s)});
    cut.blendMode = BlendMode::destinationOut;
    GroupLayer mask = group({filled(shape, Rgba{1, 1, 1, 1}), Layer(std::move(cut))});
    mask.compositingGroup = true;
    mask.blurRadius = 7 * s;
    light.mask = std::make_shared<const Layer>(std::move(mask));
    // The softened mask spreads a little past the outline it was cut from; the clip keeps the light in.
    light.clip = shape;

    // 3. The rim strokes, each clipped to the seat.
    const Vec2 topLeading{frame.x, frame.y};
    const Vec2 bottomTrailing{frame.x + frame.width, frame.y + frame.height};
    const auto clipped = [&](Layer layer) {
        GroupLayer g = group({std::move(layer)});
        g.clip = shape;
        return Layer(std::move(g));
    };
    GroupLayer innerGlow = group({clipped(Layer(blurred({stroked(shape, withAlpha(bloom.colour, 0.42), 12 * s)}, 6.5 * s, 0.5)))});
    innerGlow.mask = std::make_shared<const Layer>(
        filled(Path::rect(frame), LinearGradient{evenStops({Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 0.62}, Rgba{1, 1, 1, 0.34}}),
                                                 {frame.x + frame.width / 2, frame.y},
                                                 {frame.x + frame.width / 2, frame.y + frame.height}}));
    const LinearGradient rimLine{{{0, withAlpha(lightenedTowardWhite(bloom.colour, 0.32), 0.74)},
                                  {0.42, withAlpha(lightenedTowardWhite(bloom.colour, 0.14), 0.48)},
                                  {0.78, withAlpha(bloom.colour, 0.16)},
                                  {1, withAlpha(lightenedTowardWhite(bloom.colour, 0.2), 0.3)}},
                                 topLeading,
                                 bottomTrailing};
    const LinearGradient sheen{evenStops({Rgba{1, 1, 1, 0.24}, Rgba{1, 1, 1, 0.06}, Rgba{1, 1, 1, 0}}), topLeading, bottomTrailing};

    GroupLayer content = keyed("seat.bloom|" + bloom.identity + "|" +
                                   keyOf({frame.width, middle.x, middle.y, radius, bloom.strength, bloom.spread, bloom.colour.red,
                                          bloom.colour.green, bloom.colour.blue}),
                               {Layer(std::move(light)), Layer(std::move(innerGlow)),
                                clipped(Layer(blurred({stroked(shape, rimLine, 2 * s)}, 0.5 * s))),
                                clipped(Layer(blurred({stroked(shape, sheen, 1 * s)}, 0.4 * s)))});
    content.opacity = unit(level);
    return content;
}

DuziDesignDrawing drawDuziSeatBloom(const DuziSeatBloom& bloom, const DuziDesignFrame& frame)
{
    const std::string identity = bloom.identity.empty() ? std::string{} : "seat.bloom|" + bloom.identity;
    const DuziOrnamentLevel level = duziOrnamentLevel(frame, identity, bloom.isHovered ? 1 : 0, Animation::easeOut(0.16),
                                                      identity.empty() ? std::nullopt : std::optional<double>(0));
    if (level.value <= 0 && !level.animating) return {Layer{}, false, std::nullopt};
    return {duziSeatBloomLayer(bloom, level.value), level.animating, std::nullopt};
}

} // namespace vorn
