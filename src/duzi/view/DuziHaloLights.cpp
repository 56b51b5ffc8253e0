/*
 * Builds the halo design's light layers from the current hover state and returns nothing when the
 * active hover variant does not call for them. The two light builders each fill in an effect
 * description, have the shared pieces draw it in a square of its own, and shift that square so its
 * middle lies on the ring's centre. The arcs step takes such an optional result unchanged, passes
 * an empty one through, and otherwise ties its visibility to the ring's arrival and departure.
 */
#include "duzi/view/DuziHaloLights.h"

#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziHaloHoverConcept.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewStaging.h"

#include <cmath>

namespace vorn {

namespace {

// A live hover wins over the preview's, and the preview's hover counts only while the view is a
// preview.
std::optional<DuziSlotIndex> hoveredSeat(const DuziViewContext& c)
{
    if (c.look.hovered) return c.look.hovered;
    if (c.view.isPreview) return c.state.previewHover;
    return std::nullopt;
}

// Midpoint of a seat relative to the ring's centre, angles in radians: a seat from 0 to π/2
// between radii 60 and 100 gives about (56.6, 56.6).
Vec2 middle(const DuziSlotShape& s)
{
    const double v = (s.startAngle + s.endAngle) / 2, m = (s.innerRadius + s.outerRadius) / 2;
    return {m * std::cos(v), m * std::sin(v)};
}

} // namespace

std::optional<DuziDesignDrawing> DuziHaloLights::spill(const DuziViewContext& c)
{
    if (!c.look.haloPlainGlowHover(DuziHaloHoverConcept::read(c.state.services().defaults))) return std::nullopt;
    HaloSpillLayer spill;
    spill.seats = DuziSeatPlacement::allSeatShapes(c);
    int layer = -1;
    const auto seat = hoveredSeat(c);
    const auto& layers = c.view.group.layers;
    // Negative indices are rejected before the casts to unsigned. With the hub hovered or no valid
    // ring seat, the spill is still drawn, over all shapes and with no seat lit.
    if (!c.look.hubHovered && seat && seat->layer >= 0 && seat->layer < static_cast<std::int64_t>(layers.size()) && seat->slot >= 0 &&
        seat->slot < static_cast<std::int64_t>(layers[static_cast<std::size_t>(seat->layer)].slots.size())) {
        std::size_t before = 0;
        // The shapes form one flat list, layer after layer, so the seats of the inner layers are
        // skipped. With layers of 6 and 10 seats, seat 3 of layer 1 keeps shapes 6 to 15 and
        // lights index 3 among them.
        for (std::int64_t l = 0; l < seat->layer; ++l) before += layers[static_cast<std::size_t>(l)].slots.size();
        const std::size_t count = layers[static_cast<std::size_t>(seat->layer)].slots.size();
        // If the list holds fewer shapes than the group's slots, it stays whole, nothing is lit
        // and the layer stays -1.
        if (before + count <= spill.seats.size()) {
            spill.seats = std::vector<DuziSlotShape>(spill.seats.begin() + static_cast<std::ptrdiff_t>(before),
                                                     spill.seats.begin() + static_cast<std::ptrdiff_t>(before + count));
            spill.lit = static_cast<int>(seat->slot);
            layer = static_cast<int>(seat->layer);
        }
    }
    const double size = c.geometry.size();
    spill.wraps = true;
    spill.side = size;
    spill.scale = c.scale();
    const DuziAppearance& a = c.look.appearance;
    // The slot and blue glow settings use fixed cool whites; any other setting tints white with
    // the seat glow colour.
    const bool plain = a.glowColour == DuziGlowColour::slot || a.glowColour == DuziGlowColour::blue;
    spill.accent = plain ? Rgba{0.88, 0.93, 1.0, 1} : DuziGlowPalette::blendColour({1, 1, 1, 1}, DuziSeatLayers::glowColour(c), 0.45);
    spill.line = plain ? Rgba{0.96, 0.96, 0.96, 1} : DuziGlowPalette::blendColour({1, 1, 1, 1}, spill.accent, 0.25);
    spill.bloom = plain ? Rgba{0.66, 0.8, 1.0, 1} : spill.accent;
    spill.strength = DuziGlowPalette::hoverStrength(a.hoverGloss, c.paint().isDark);
    // Outer layers' seats stand further apart: the light reaches as far as the next seat's centre.
    if (layer > 0 && spill.lit && spill.seats.size() >= 2) {
        const DuziSlotShape& lit = spill.seats[static_cast<std::size_t>(*spill.lit)];
        // The modulo makes the last seat's neighbour the first one, as the ring is closed.
        const DuziSlotShape& next = spill.seats[(static_cast<std::size_t>(*spill.lit) + 1) % spill.seats.size()];
        const Vec2 p = middle(lit), q = middle(next);
        const double d = std::hypot(p.x - q.x, p.y - q.y);
        const double band = 1.047 * (lit.outerRadius - lit.innerRadius);
        // The distance between seat centres is measured against the band's thickness and never
        // shrinks the reach. For a thickness of 40 and a distance of 90 it is 90 / 41.88, about
        // 2.15; a band below 1 is not divided by.
        spill.reachScale = std::max(band >= 1 ? d / band : d, 1.0);
    }
    spill.identity = "spill-" + std::to_string(layer);
    DuziDesignDrawing drawing = c.pieces().draw(spill, c.frame);
    const Vec2 centre = c.centre();
    GroupLayer placed;
    placed.transform = AffineTransform::translation(centre.x - size / 2, centre.y - size / 2);
    placed.children.push_back(std::move(drawing.layer));
    // Only the layer is replaced, so whatever else the drawing carries is returned with it.
    drawing.layer = Layer(std::move(placed));
    return drawing;
}

std::optional<DuziDesignDrawing> DuziHaloLights::hubAurora(const DuziViewContext& c)
{
    const bool auroraHover = c.design() == DuziThemeKind::halo && c.look.appearance.hoverLook == DuziHoverLook::glow &&
                             DuziHaloHoverConcept::read(c.state.services().defaults) == 4;
    if (!auroraHover) return std::nullopt;
    const DuziGeometry& g = c.geometry;
    const double r = g.centerRadius * 0.5 - 1.4 * g.scale;
    const double side = 3.4 * r;
    HaloAuroraFx aurora;
    aurora.shape = c.pieces().path(HaloCentreDisc{r}, {0, 0, side, side});
    aurora.side = side;
    aurora.scale = g.scale;
    // The anchor is the middle of the square, half of the 3.4 r side. A centre radius of 40 at
    // scale 1 gives r = 18.6, a side of 63.24 and an anchor at 31.62.
    aurora.anchor = Vec2{1.7 * r, 1.7 * r};
    aurora.thickness = 1.5 * r;
    aurora.outerRadius = 2 * r;
    aurora.depth = 0;
    aurora.auroraSize = 1;
    // The hover only switches this flag; the layer exists either way, under a constant identity.
    aurora.active = c.look.hubHovered;
    aurora.identity = "centre";
    DuziDesignDrawing drawing = c.pieces().draw(aurora, c.frame);
    const Vec2 centre = c.centre();
    GroupLayer placed;
    placed.transform = AffineTransform::translation(centre.x - side / 2, centre.y - side / 2);
    placed.children.push_back(std::move(drawing.layer));
    drawing.layer = Layer(std::move(placed));
    return drawing;
}

std::optional<DuziDesignDrawing> DuziHaloLights::withArcs(const DuziViewContext& c, std::optional<DuziDesignDrawing> content,
                                                          const std::string& role)
{
    if (!content) return std::nullopt;
    HaloLightWithArcs arcs;
    arcs.active = c.design() == DuziThemeKind::halo && c.look.designMoves &&
                  c.profile().slotCollapse == DuziSlotCollapse::toTop && !c.view.isPreview;
    // A preview follows its own arrival phase; the live ring counts as shown once it has appeared
    // and until it starts leaving.
    arcs.shown = c.view.isPreview ? c.state.previewPhase == DuziArrivalPhase::shown : !c.view.isLeaving && c.state.hasAppeared;
    arcs.leaving = c.view.isLeaving;
    arcs.arrival = c.motion.arrival(0, 0, 1);
    arcs.departure = c.motion.departure(static_cast<int>(c.view.group.layers.size()), DuziViewStaging::largestLayerCount(c));
    arcs.identity = role;
    return c.pieces().apply(arcs, std::move(*content), c.frame);
}

} // namespace vorn
