// Stand-in fans until the fan issue draws them: the fan's band and a disc with its title per item, the
// hovered item lit. Design ornaments of fans, dial and halo are absent.
#include "duzi/view/DuziFanLayers.h"

#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewStaging.h"
#include "model/DuziSlotTitle.h"

#include <algorithm>

namespace vorn {

std::optional<Layer> DuziFanLayers::shownFanLayer(const DuziViewContext& c)
{
    const auto fan = DuziViewStaging::shownExpansion(c);
    if (!fan) return std::nullopt;
    const DuziGeometry& g = c.geometry;
    const Vec2 centre = c.centre();
    const auto items = fan->items();
    const int count = static_cast<int>(items.size());
    const auto origin = fan->origin();
    GroupLayer group;
    group.opacity = 1 - std::clamp(c.state.fanC.value(c.t), 0.0, 1.0);
    Rgba band = c.paint().discBottom;
    band.alpha = 0.85;
    group.children.push_back(
        ShapeLayer{Path::annulus(centre, g.expansionInnerRadius(), g.expansionOuterRadius()), Fill(band), std::nullopt});
    const double radius = std::max(8.0, 0.34 * g.layerThickness);
    for (int item = 0; item < count; ++item) {
        const DuziPoint p = g.expansionIconOffset(item, count, fan->centreAngle, origin);
        const bool lit = c.look.hovered == DuziSlotIndex::expansion(item);
        const Vec2 place{centre.x + p.x, centre.y + p.y};
        group.children.push_back(ShapeLayer{Path::circle(place, radius), Fill(lit ? c.paint().faceLit : c.paint().faceTop),
                                            Stroke{Fill(c.paint().hair), 1 * g.scale}});
        TextLayer title;
        title.text = displayTitle(items[static_cast<std::size_t>(item)], c.view.config);
        title.size = 9 * g.scale;
        title.colour = c.paint().ink;
        title.maxWidth = 2 * radius + 6 * g.scale;
        title.anchor = place;
        group.children.push_back(std::move(title));
    }
    return Layer(std::move(group));
}

std::optional<Layer> DuziFanLayers::shownFanGlyphs(const DuziViewContext&) { return std::nullopt; }
std::optional<Layer> DuziFanLayers::consoleFanRail(const DuziViewContext&) { return std::nullopt; }
std::optional<Layer> DuziFanLayers::dialMarkerLayer(const DuziViewContext&) { return std::nullopt; }
std::optional<Layer> DuziFanLayers::dialTicks(const DuziViewContext&) { return std::nullopt; }

std::optional<Layer> DuziFanLayers::previewFans(const DuziViewContext& c)
{
    return shownFanLayer(c);
}

std::optional<Box> DuziFanLayers::fanReach(const DuziViewContext& c)
{
    if (!c.view.isPreview) return std::nullopt;
    const auto fan = DuziViewStaging::activeExpansion(c);
    if (!fan) return std::nullopt;
    const double r = c.geometry.expansionOuterRadius();
    return Box{-r, -r, 2 * r, 2 * r};
}

} // namespace vorn
