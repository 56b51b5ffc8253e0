#include "duzi/designs/pieces/DuziSunkRimLight.h"

#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/designs/pieces/DuziOrnamentLevel.h"
#include "duzi/designs/pieces/DuziRimSliver.h"
#include "duzi/panel/DuziPointerLight.h"

#include <algorithm>
#include <cmath>

namespace vorn {

using namespace ornament;

std::string duziSunkRimIdentity(const DuziSunkRimLight& light)
{
    if (!light.identity.empty()) return "rimLight|" + light.identity;
    if (light.circle) return "rimLight|hub|" + keyOf({*light.circle});
    if (light.outline)
        return "rimLight|" + keyOf({light.outline->startAngle, light.outline->endAngle, light.outline->innerRadius,
                                    light.outline->outerRadius});
    return {};
}

Layer duziSunkRimLightLayer(const DuziSunkRimLight& light, double sunk)
{
    DuziRimSliver sliver;
    if (light.light && light.light->rim()) sliver.rim = Vec2{light.light->rim()->x, light.light->rim()->y};
    sliver.outline = light.outline;
    sliver.circle = light.circle;
    sliver.scale = light.scale;
    sliver.canvas = light.canvas;
    sliver.ink = light.ink;
    Layer layer = duziRimSliverLayer(sliver);
    const double canvas = finiteOr(light.canvas, 0);
    const double side = std::max(canvas, 1.0);
    const Vec2 anchor{canvas * (0.5 + finiteOr(light.anchor.x, 0) / side), canvas * (0.5 + finiteOr(light.anchor.y, 0) / side)};
    GroupLayer sinking = group({std::move(layer)});
    sinking.transform = AffineTransform::scalingAbout(anchor, 1 - 0.035 * unit(sunk));
    return sinking;
}

DuziDesignDrawing drawDuziSunkRimLight(const DuziSunkRimLight& light, const DuziDesignFrame& frame)
{
    const DuziOrnamentLevel sunk = duziOrnamentLevel(frame, duziSunkRimIdentity(light), 1,
                                                     Animation::timingCurve(0.2, 0.7, 0.2, 1.0, kDuziRimSinkDuration), 0.0);
    return {duziSunkRimLightLayer(light, sunk.value), sunk.animating, std::nullopt};
}

} // namespace vorn
