#include "duzi/view/DuziEdgeFade.h"

#include <algorithm>
#include <cmath>

namespace vorn {

bool DuziEdgeFade::isActive() const
{
    return std::isfinite(fade) && fade > 0.001 && std::isfinite(radius) && radius > 0;
}

Layer DuziEdgeFade::body(Layer content, Vec2 centre) const
{
    if (!isActive()) return content;
    const double f = std::min(fade, 1.0);
    RadialGradient gradient;
    gradient.centre = centre;
    gradient.startRadius = 0;
    gradient.endRadius = radius;
    gradient.stops = {{0, Rgba{1, 1, 1, 1}}, {std::max(1 - 0.3 * f, 0.55), Rgba{1, 1, 1, 1}}, {1, Rgba{1, 1, 1, 1 - 0.92 * f}}};
    // The mask covers far beyond the rim, where the gradient keeps its last colour.
    const double reach = radius * 4;
    auto mask = std::make_shared<const Layer>(
        ShapeLayer{Path::rect(Box::centred(centre, 2 * reach, 2 * reach)), Fill(gradient), std::nullopt});
    GroupLayer group;
    group.mask = std::move(mask);
    group.children.push_back(std::move(content));
    return group;
}

} // namespace vorn
