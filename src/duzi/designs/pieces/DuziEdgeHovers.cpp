#include "duzi/designs/pieces/DuziEdgeHovers.h"

#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/designs/pieces/DuziOrnamentLevel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace vorn {

using namespace ornament;

namespace {

constexpr Rgba edgeWhite(double alpha) { return {1, 1, 1, alpha}; }

DuziOrnamentLevel fade(const DuziDesignFrame& frame, const std::string& identity, bool hovered)
{
    return duziOrnamentLevel(frame, identity, hovered ? 1 : 0, Animation::easeOut(0.18),
                             identity.empty() ? std::nullopt : std::optional<double>(0));
}

} // namespace

Layer duziEdgeDiscLayer(double side, double scale, const std::string& key)
{
    if (!std::isfinite(side) || !(side > 0)) return Layer{};
    const double r = side / 2;
    const Vec2 c{r, r};
    std::vector<GradientStop> glow;
    for (int k = 0; k <= 14; ++k) glow.push_back({0.5 + k / 28.0, edgeWhite(0.2 * std::pow(k / 14.0, 2.2))});
    const double border = std::max(0.6 * scale, 0.006 * r);
    const double sheenWidth = std::max(0.9 * scale, 0.009 * r);
    const double start = -20 * std::numbers::pi / 180;
    const AngularGradient sheen{{{0, edgeWhite(0)}, {0.35, edgeWhite(0.06)}, {0.62, edgeWhite(0.3)}, {0.78, edgeWhite(0.58)}, {0.9, edgeWhite(0.22)}, {1, edgeWhite(0)}},
                                c,
                                start,
                                start + 2 * std::numbers::pi};
    return keyed(key, {filled(Path::circle(c, r), RadialGradient{{{0, edgeWhite(0.15)}, {0.55, edgeWhite(0.1)}, {1, edgeWhite(0.07)}}, c, 0, r}),
                       filled(Path::circle(c, r), RadialGradient{std::move(glow), c, 0, r}),
                       stroked(Path::circle(c, r - border / 2), edgeWhite(0.38), border),
                       stroked(Path::circle(c, r - sheenWidth / 2), sheen, sheenWidth)});
}

Box duziOutlineBounds(const Path& path)
{
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    const auto take = [&](Vec2 p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    };
    Vec2 current{};
    for (const PathElement& e : path.elements()) {
        switch (e.verb) {
        case PathElement::Verb::move:
        case PathElement::Verb::line: current = e.points[0]; take(current); break;
        case PathElement::Verb::quad:
            for (int k = 1; k <= 16; ++k) {
                const double t = k / 16.0, u = 1 - t;
                take({u * u * current.x + 2 * u * t * e.points[0].x + t * t * e.points[1].x,
                      u * u * current.y + 2 * u * t * e.points[0].y + t * t * e.points[1].y});
            }
            current = e.points[1];
            break;
        case PathElement::Verb::cubic:
            for (int k = 1; k <= 24; ++k) {
                const double t = k / 24.0, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                take({a * current.x + b * e.points[0].x + c * e.points[1].x + d * e.points[2].x,
                      a * current.y + b * e.points[0].y + c * e.points[1].y + d * e.points[2].y});
            }
            current = e.points[2];
            break;
        case PathElement::Verb::close: break;
        }
    }
    if (!(maxX >= minX)) return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

Box duziEdgeDiscBox(const Path& seat)
{
    const Box bounds = duziOutlineBounds(seat);
    const double side = std::min(bounds.width, bounds.height);
    return Box::centred({bounds.x + bounds.width / 2, bounds.y + bounds.height / 2}, side, side);
}

DuziDesignDrawing drawDuziEdgeCentreHover(const DuziEdgeCentreHover& hover, const DuziDesignFrame& frame)
{
    const DuziOrnamentLevel level = fade(frame, hover.identity.empty() ? std::string{} : "edge.centre|" + hover.identity, hover.isHovered);
    if (level.value <= 0 && !level.animating) return {};
    const double scale = finiteOr(hover.scale, 1);
    const double side = std::isfinite(hover.side) && hover.side > 0 ? hover.side : 46 * scale;
    GroupLayer disc = group({duziEdgeDiscLayer(side, scale, "edge.centre|" + hover.identity + "|" + keyOf({side, scale}))});
    disc.opacity = unit(level.value);
    return {std::move(disc), level.animating, std::nullopt};
}

DuziDesignDrawing drawDuziEdgeDiscHover(const DuziEdgeDiscHover& hover, const DuziDesignFrame& frame)
{
    const DuziOrnamentLevel level = fade(frame, hover.identity.empty() ? std::string{} : "edge.disc|" + hover.identity, hover.isHovered);
    if (level.value <= 0 && !level.animating) return {};
    const Box box = duziEdgeDiscBox(hover.shape);
    if (!(box.width > 0)) return {};
    const double scale = finiteOr(hover.scale, 1);
    GroupLayer disc = group({duziEdgeDiscLayer(box.width, scale, "edge.disc|" + hover.identity + "|" + keyOf({box.width, scale}))});
    disc.transform = AffineTransform::translation(box.x, box.y);
    disc.opacity = unit(level.value);
    return {std::move(disc), level.animating, std::nullopt};
}

} // namespace vorn
