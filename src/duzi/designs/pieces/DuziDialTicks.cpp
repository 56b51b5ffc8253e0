#include "duzi/designs/pieces/DuziDialTicks.h"

#include "duzi/designs/pieces/DuziOrnamentLayers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

using namespace ornament;

Path duziDialTicksPath(const DuziDialTicks& ticks, Vec2 centre)
{
    const double s = ticks.scale;
    const double w = ticks.thickness * s;
    if (ticks.count <= 0 || !std::isfinite(s) || !(s > 0) || !std::isfinite(w) || !(w > 0) || !std::isfinite(ticks.outer))
        return Path();
    const int drawn = std::min(ticks.count, static_cast<int>(std::min<std::size_t>(ticks.angles.size(), 100000)));
    Path path;
    const double middle = -(ticks.outer + 11 * s);
    for (int i = 0; i < drawn; ++i) {
        if (std::find(ticks.skip.begin(), ticks.skip.end(), i) != ticks.skip.end()) continue;
        const double angle = ticks.angles[static_cast<std::size_t>(i)];
        if (!std::isfinite(angle)) continue;
        const double h = i % 2 == 0 ? 15 * s : 10 * s;
        const AffineTransform turn =
            AffineTransform::rotation(angle * std::numbers::pi / 180).then(AffineTransform::translation(centre.x, centre.y));
        // The bar pointing straight up, turned to its angle.
        path = mapped(Path::roundedRect({-w / 2, middle - h / 2, w, h}, w / 2), turn, std::move(path));
    }
    return path;
}

double duziDialTicksSide(const DuziDialTicks& ticks)
{
    if (std::isfinite(ticks.side) && ticks.side > 0) return ticks.side;
    const double reach = ticks.outer + 11 * ticks.scale + 7.5 * ticks.scale + ticks.thickness * ticks.scale;
    return std::isfinite(reach) && reach > 0 ? 2 * std::ceil(reach + 1) : 0;
}

DuziDesignDrawing drawDuziDialTicks(const DuziDialTicks& ticks)
{
    const double side = duziDialTicksSide(ticks);
    if (!(side > 0)) return {};
    Path crown = duziDialTicksPath(ticks, {side / 2, side / 2});
    if (crown.isEmpty()) return {};
    return {keyed("dial.ticks|" + keyOf({side, ticks.outer, ticks.scale, ticks.thickness, double(ticks.count)}),
                  {filled(std::move(crown), Rgba{1, 1, 1, 1})}),
            false, std::nullopt};
}

Path duziCenteredShapePath(const DuziCenteredShape& shape, Box rect)
{
    if (!std::isfinite(shape.size.x) || !std::isfinite(shape.size.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height))
        return Path();
    const double x = rect.x + (rect.width - shape.size.x) / 2;
    const double y = rect.y + (rect.height - shape.size.y) / 2;
    Path path;
    path.fillRule = shape.base.fillRule;
    return mapped(shape.base, AffineTransform::translation(x, y), std::move(path));
}

} // namespace vorn
