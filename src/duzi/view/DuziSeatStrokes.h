#pragma once
// Small builders the seat, plate and glow code draws with: a filled or stroked outline, a stroke
// clipped to the outline it strokes (only its inner half shows), a group at an opacity, colours at an
// opacity, gradients over a frame's height and over unit points. Opacities are clamped to 0 … 1.

#include "toolkit/layer/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vorn::seatdraw {

inline double unit(double opacity) { return std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 0.0; }

inline Rgba alpha(Rgba colour, double opacity)
{
    colour.alpha = unit(colour.alpha * unit(opacity));
    return colour;
}
inline Rgba white(double opacity) { return {1, 1, 1, unit(opacity)}; }
inline Rgba black(double opacity) { return {0, 0, 0, unit(opacity)}; }
inline Rgba grey(double level, double opacity = 1) { return {level, level, level, unit(opacity)}; }

inline Layer filled(const Path& path, Fill fill) { return ShapeLayer{path, std::move(fill), std::nullopt}; }

inline Layer stroked(const Path& path, Fill paint, double width)
{
    Stroke stroke;
    stroke.paint = std::move(paint);
    stroke.width = width;
    return ShapeLayer{path, std::nullopt, stroke};
}

// A stroke clipped to its own outline: the inner half of the line shows.
inline Layer clippedStroke(const Path& path, Fill paint, double width)
{
    GroupLayer group;
    group.clip = path;
    group.children.push_back(stroked(path, std::move(paint), width));
    return group;
}

inline Layer faded(Layer layer, double opacity)
{
    GroupLayer group;
    group.opacity = unit(opacity);
    group.children.push_back(std::move(layer));
    return group;
}

inline Layer stack(std::vector<Layer> layers)
{
    GroupLayer group;
    group.children = std::move(layers);
    return group;
}

// The same for a braced list, `stack({under, over})`: its layers are moved, not copied (see movedLayers).
template <std::size_t count>
inline Layer stack(Layer (&&layers)[count])
{
    return stack(movedLayers(std::move(layers)));
}

inline Layer blurred(Layer layer, double radius)
{
    GroupLayer group;
    group.blurRadius = std::max(radius, 0.0);
    // A soft blur looks the same from fewer pixels.
    if (radius >= 4) group.rasterScale = 0.5;
    else if (radius >= 2) group.rasterScale = 0.75;
    group.children.push_back(std::move(layer));
    return group;
}

inline Layer moved(Layer layer, Vec2 by)
{
    GroupLayer group;
    group.transform = AffineTransform::translation(by.x, by.y);
    group.children.push_back(std::move(layer));
    return group;
}

// A gradient from the top to the bottom of a frame of `side` points.
inline LinearGradient vertical(std::vector<GradientStop> stops, double side)
{
    return LinearGradient{std::move(stops), {side / 2, 0}, {side / 2, side}};
}

// A gradient between two unit points of a frame of `side` points.
inline LinearGradient between(std::vector<GradientStop> stops, Vec2 from, Vec2 to, double side)
{
    return LinearGradient{std::move(stops), {from.x * side, from.y * side}, {to.x * side, to.y * side}};
}

inline std::vector<GradientStop> whiteStops(std::initializer_list<std::pair<double, double>> stops)
{
    std::vector<GradientStop> out;
    for (const auto& [at, opacity] : stops) out.push_back({at, white(opacity)});
    return out;
}

} // namespace vorn::seatdraw
