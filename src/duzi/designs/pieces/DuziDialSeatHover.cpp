#include "duzi/designs/pieces/DuziDialSeatHover.h"

#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/designs/pieces/DuziOrnamentLevel.h"
#include "toolkit/layer/KeptMemo.h"

#include <algorithm>
#include <cmath>

namespace vorn {

using namespace ornament;

namespace {

std::vector<GradientStop> reversedStops(std::vector<GradientStop> stops)
{
    std::reverse(stops.begin(), stops.end());
    for (GradientStop& stop : stops) stop.location = 1 - stop.location;
    return stops;
}

} // namespace

DuziDialWash duziDialWash(Rgba colour, bool fromInside)
{
    DuziDialWash wash;
    wash.fill = {{0, withAlpha(colour, 0)}, {0.35, withAlpha(colour, 0.1)}, {0.7, withAlpha(colour, 0.45)}, {1, withAlpha(colour, 0.95)}};
    wash.rim = {{0, withAlpha(colour, 0)}, {0.5, withAlpha(colour, 0.35)}, {1, colour}};
    if (fromInside) {
        wash.fill = reversedStops(std::move(wash.fill));
        wash.rim = reversedStops(std::move(wash.rim));
    }
    return wash;
}

Layer duziDialSeatWash(const DuziDialSeatHover& hover)
{
    if (hover.shape.isEmpty()) return Layer{};
    const Box bounds = hover.shape.controlBounds();
    Vec2 centre{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    double inner = 0;
    double outer = std::hypot(bounds.width, bounds.height) / 2;
    if (std::isfinite(hover.side) && hover.side > 0) centre = {hover.side / 2, hover.side / 2};
    if (std::isfinite(hover.innerRadius) && std::isfinite(hover.outerRadius) && hover.outerRadius > hover.innerRadius &&
        hover.innerRadius >= 0) {
        inner = hover.innerRadius;
        outer = hover.outerRadius;
    }
    const DuziDialWash wash = duziDialWash(hover.colour, hover.fromInside);
    GroupLayer rim = group({stroked(hover.shape, RadialGradient{wash.rim, centre, inner, outer}, 2.4)});
    rim.clip = hover.shape;
    return keyed("dial.seatHover|" + hover.identity + "|" + keyOf({inner, outer, centre.x, centre.y}),
                 {filled(hover.shape, RadialGradient{wash.fill, centre, inner, outer}), Layer(std::move(rim))});
}

Layer duziDialSeatHoverLayer(const DuziDialSeatHover& hover, double level)
{
    if (hover.shape.isEmpty()) return Layer{};
    // Every seat of a dial or console ring asks for its wash on every frame, hovered or not, and only
    // its opacity moves: the washes of the last few seats are kept per thread and copied out rather
    // than made again. A cheaper key than the whole hover: everything the wash reads, without the
    // hover state, which only moves the level (a field added to the hover and read by the wash must
    // join `Made`; the kept-against-fresh test of the seats changes each one).
    struct Made {
        std::string identity{};
        double side = 0;
        double innerRadius = 0;
        double outerRadius = 0;
        Rgba colour{};
        bool fromInside = false;
        Path shape{};
        bool operator==(const Made&) const = default;
    };
    thread_local KeptMemo<Made, Layer> made("dial seat washes", 64);
    Layer content = made.get(Made{hover.identity, hover.side, hover.innerRadius, hover.outerRadius, hover.colour, hover.fromInside, hover.shape},
                             [&] { return duziDialSeatWash(hover); });
    if (auto* group = std::get_if<GroupLayer>(&content.node)) group->opacity = unit(level);
    return content;
}

DuziDesignDrawing drawDuziDialSeatHover(const DuziDialSeatHover& hover, const DuziDesignFrame& frame)
{
    const std::string identity = hover.identity.empty() ? std::string{} : "dial.seatHover|" + hover.identity;
    const DuziOrnamentLevel level = duziOrnamentLevel(frame, identity, hover.isHovered ? 1 : 0, Animation::spring(0.22, 0.88),
                                                      identity.empty() ? std::nullopt : std::optional<double>(0));
    return {duziDialSeatHoverLayer(hover, level.value), level.animating, std::nullopt};
}

} // namespace vorn
