// Stand-in hub, close glyph and captions until the hub and glyph issue draws them: a hub disc in the
// paint's hub colours, a plain cross, and the ring's name (or the hovered slot's title) below the ring.
#include "duzi/view/DuziHubGlyphLayers.h"

#include "duzi/view/DuziSeatPlacement.h"
#include "model/DuziSlotTitle.h"

#include <cmath>
#include <sstream>

namespace vorn {

namespace {

std::string keyOf(const DuziViewContext& c, const std::string& what)
{
    std::ostringstream key;
    key << what << '|' << c.view.group.id.toString() << '|' << c.look.lookKey() << '|' << c.scale();
    return key.str();
}

} // namespace

Layer DuziHubGlyphLayers::hubBody(const DuziViewContext& c, double diameter, double)
{
    const Vec2 centre = c.centre();
    GroupLayer group;
    group.key = keyOf(c, "hub") + "|" + std::to_string(diameter) + (c.look.hubHovered ? "|lit" : "|rest");
    const double r = diameter / 2;
    LinearGradient fill;
    const Rgba top = c.look.hubHovered ? c.paint().faceLit : c.paint().hub;
    fill.stops = {{0, top}, {1, c.paint().hub}};
    fill.start = {centre.x, centre.y - r};
    fill.end = {centre.x, centre.y + r};
    group.children.push_back(ShapeLayer{Path::circle(centre, r), Fill(fill), Stroke{Fill(c.paint().hubDuzi), 1.2 * c.scale()}});
    return group;
}

std::optional<Layer> DuziHubGlyphLayers::hubSheen(const DuziViewContext&, double) { return std::nullopt; }
std::optional<Layer> DuziHubGlyphLayers::hubShade(const DuziViewContext&, double) { return std::nullopt; }

Layer DuziHubGlyphLayers::closeGlyph(const DuziViewContext& c)
{
    const Vec2 centre = c.centre();
    const double reach = 5.5 * c.scale();
    Path cross;
    cross.moveTo({centre.x - reach, centre.y - reach}).lineTo({centre.x + reach, centre.y + reach});
    cross.moveTo({centre.x + reach, centre.y - reach}).lineTo({centre.x - reach, centre.y + reach});
    Stroke stroke{Fill(c.paint().hubInk), 1.8 * c.scale()};
    stroke.cap = LineCap::round;
    GroupLayer group;
    group.key = keyOf(c, "close");
    group.children.push_back(ShapeLayer{cross, std::nullopt, stroke});
    return group;
}

std::optional<Layer> DuziHubGlyphLayers::hoverGlowLayer(const DuziViewContext&) { return std::nullopt; }
std::optional<Layer> DuziHubGlyphLayers::sunkRimLight(const DuziViewContext&) { return std::nullopt; }
std::optional<Layer> DuziHubGlyphLayers::haloEcho(const DuziViewContext&) { return std::nullopt; }
std::optional<Layer> DuziHubGlyphLayers::selectedHighlight(const DuziViewContext&) { return std::nullopt; }

// The titles are drawn with the stand-in seats; the glyph layer holds no pictures yet.
Layer DuziHubGlyphLayers::glyphLayer(const DuziViewContext&) { return Layer{}; }

std::optional<Layer> DuziHubGlyphLayers::caption(const DuziViewContext& c)
{
    std::string text = c.view.group.name;
    if (c.look.hovered)
        if (const auto action = DuziSeatPlacement::actionAt(c, static_cast<int>(c.look.hovered->layer),
                                                            static_cast<int>(c.look.hovered->slot)))
            if (action->isConfigured()) text = displayTitle(*action, c.view.config);
    if (text.empty()) return std::nullopt;
    const Vec2 centre = c.centre();
    TextLayer label;
    label.text = text;
    label.size = 12 * c.scale();
    label.weight = 600;
    label.colour = Rgba{1, 1, 1, 0.95};
    label.maxWidth = c.geometry.size();
    label.anchor = {centre.x, centre.y + c.geometry.captionRestRadius()};
    GroupLayer group;
    group.shadow = Shadow{Rgba{0, 0, 0, 0.6}, 2 * c.scale(), {0, 1}};
    group.key = keyOf(c, "caption") + "|" + text; // its shadow is blurred once per text
    group.children.push_back(std::move(label));
    return Layer(std::move(group));
}

std::optional<Layer> DuziHubGlyphLayers::slotLabels(const DuziViewContext&) { return std::nullopt; }

} // namespace vorn
