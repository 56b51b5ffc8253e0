#include "duzi/panel/qt/DuziInterimRingView.h"

#include "duzi/panel/DuziPanelController.h"
#include "model/DuziSlotTitle.h"

namespace vorn {

namespace {

const Rgba plateColour{0.09, 0.10, 0.13, 0.88};
const Rgba bandColour{1, 1, 1, 0.06};
const Rgba seatColour{1, 1, 1, 0.10};
const Rgba hoverColour{0.48, 0.64, 1.0, 0.60};
const Rgba hubColour{0.16, 0.17, 0.21, 1};
const Rgba hubLitColour{0.85, 0.30, 0.30, 0.85};
const Rgba textColour{1, 1, 1, 0.92};

Vec2 at(Vec2 centre, DuziPoint offset) { return {centre.x + offset.x, centre.y + offset.y}; }

// Seats carry no cache key: the first frame, which decides how soon the ring shows, would rasterise
// every seat twice (into the cache, then onto the window).
Layer seat(Vec2 place, double radius, bool hovered, const std::string& title, double scale)
{
    GroupLayer group;
    group.children.push_back(ShapeLayer{Path::circle(place, radius), Fill(hovered ? hoverColour : seatColour), std::nullopt});
    TextLayer text;
    text.text = title;
    text.size = 10.5 * scale;
    text.weight = hovered ? 600 : 500;
    text.colour = textColour;
    text.maxWidth = 2 * radius + 8 * scale;
    text.anchor = place;
    group.children.push_back(std::move(text));
    return group;
}

} // namespace

Path DuziInterimRingView::outline(const DuziPanelContent& content)
{
    const double half = content.duziSide / 2;
    const DuziGroup* ring = content.session ? content.session->currentGroup() : nullptr;
    if (!ring) return Path::circle({half, half}, 1);
    const DuziGeometry geometry = DuziPanelController::panelGeometry(*ring, content.session->config());
    return Path::circle({half, half}, geometry.radiusWithExpansion());
}

LayerTree DuziInterimRingView::build(const DuziPanelContent& content)
{
    LayerTree tree;
    tree.size = {content.duziSide, content.duziSide + content.captionSpace};
    const DuziGroup* ring = content.session ? content.session->currentGroup() : nullptr;
    if (!ring) return tree; // only the invisible disc of the content remains
    const DuziSession& session = *content.session;
    const DuziConfiguration& config = session.config();
    const DuziGeometry geometry = DuziPanelController::panelGeometry(*ring, config);
    const Vec2 centre{content.duziSide / 2, content.duziSide / 2};
    const double scale = geometry.scale;

    GroupLayer plate;
    // No cache key: rasterising into the cache first would double the cost of the first frame.
    plate.children.push_back(ShapeLayer{Path::circle(centre, geometry.radius()), Fill(plateColour), std::nullopt});
    for (int layer = 0; layer < geometry.layerCount; ++layer)
        plate.children.push_back(ShapeLayer{Path::annulus(centre, geometry.innerRadius(layer), geometry.outerRadius(layer)),
                                            Fill(bandColour), std::nullopt});
    tree.layers.push_back(std::move(plate));

    const double seatRadius = std::max(8.0, 0.38 * geometry.layerThickness);
    const auto& hovered = session.hovered();
    for (std::size_t layer = 0; layer < ring->layers.size() && static_cast<int>(layer) < geometry.layerCount; ++layer) {
        const auto& slots = ring->layers[layer].slots;
        const int count = static_cast<int>(slots.size());
        for (int slot = 0; slot < count; ++slot) {
            const DuziSlotIndex index{static_cast<std::int64_t>(layer), slot};
            const DuziAction& action = slots[static_cast<std::size_t>(slot)];
            const std::string title = action.isConfigured() ? displayTitle(action, config) : std::string();
            tree.layers.push_back(seat(at(centre, geometry.iconOffset(static_cast<int>(layer), slot, count)), seatRadius,
                                       hovered == index, title, scale));
        }
    }

    if (const auto& fan = session.expansion()) {
        const auto items = fan->items();
        const int count = static_cast<int>(items.size());
        const auto origin = fan->origin();
        tree.layers.push_back(ShapeLayer{Path::annulus(centre, geometry.expansionInnerRadius(), geometry.expansionOuterRadius()),
                                         Fill(Rgba{0.09, 0.10, 0.13, 0.55}), std::nullopt});
        for (int item = 0; item < count; ++item)
            tree.layers.push_back(seat(at(centre, geometry.expansionIconOffset(item, count, fan->centreAngle, origin)),
                                       seatRadius * 0.85, hovered == DuziSlotIndex::expansion(item),
                                       displayTitle(items[static_cast<std::size_t>(item)], config), scale));
    }

    const bool hubLit = session.isCentreHovered() && session.centreHoverArmed();
    tree.layers.push_back(ShapeLayer{Path::circle(centre, geometry.centerRadius), Fill(hubLit ? hubLitColour : hubColour),
                                     Stroke{Fill(Rgba{1, 1, 1, 0.18}), 1.0}});
    if (session.isLeaving()) tree.animating = false;
    return tree;
}

} // namespace vorn
