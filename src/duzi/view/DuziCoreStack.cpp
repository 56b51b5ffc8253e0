#include "duzi/view/DuziCoreStack.h"

#include "duzi/view/DuziFanItems.h"
#include "duzi/view/DuziFanShapes.h"
#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziHaloHoverConcept.h"
#include "duzi/view/DuziHub.h"
#include "duzi/view/DuziHubGlyphLayers.h"
#include "duzi/view/DuziHubKeptPicture.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziSeatsUnion.h"
#include "duzi/view/DuziViewLevels.h"
#include "duzi/view/DuziViewStaging.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

Layer centred(Layer layer, Vec2 origin)
{
    GroupLayer group;
    group.transform = AffineTransform::translation(origin.x, origin.y);
    group.children.push_back(std::move(layer));
    return group;
}

void add(DuziCoreStack::Built& built, DuziDesignDrawing drawing, Vec2 origin, std::string name)
{
    built.layers.push_back(centred(std::move(drawing.layer), origin));
    built.present.push_back(std::move(name));
    built.animating = built.animating || drawing.animating;
}

} // namespace

double DuziCoreStack::hubDiameter(const DuziViewContext& c)
{
    double k = 1;
    if (c.design() == DuziThemeKind::halo) k = 0.5;
    else if (c.look.lightObsidianOrHaloGlass()) k = 0.62;
    return k * 2 * c.geometry.centerRadius;
}

bool DuziCoreStack::hubCastsShadow(const DuziViewContext& c)
{
    if (!c.paint().isDark) return false;
    if (c.design() == DuziThemeKind::chrome) return false;
    if (c.design() == DuziThemeKind::ceramic && c.look.usesLiquidGlass()) return false;
    return true;
}

double DuziCoreStack::traceOpacity(const DuziViewContext& c)
{
    const DuziDesignProfile& p = c.profile();
    if (!c.look.designMoves || p.slotCollapse != DuziSlotCollapse::toRay) return 1;
    // The trace fades in behind the moons as they fly out along their ray, and out with them.
    const double d = p.openDuration / 0.7;
    const double length = c.motion.tuning().length;
    const Animation fade = Animation::linear(0.4 * d * length).delayed(0.3 * d * length);
    return DuziViewLevels::level(c, "solaris.trace", DuziViewStaging::arrivalPhase(c) == DuziArrivalPhase::hidden ? 0 : 1, fade);
}

double DuziCoreStack::plateOpacity(const DuziViewContext& c)
{
    if (!c.look.designMoves) return 1;
    // The plate eases in once every seat has arrived, and goes quickly when the ring leaves.
    const Animation ease = c.view.isLeaving ? Animation::linear(0.04)
                                            : Animation::easeOut(0.1).delayed(c.motion.arrivalSpan(
                                                  static_cast<int>(c.view.group.layers.size()), DuziViewStaging::largestLayerCount(c)));
    return DuziViewLevels::level(c, "solaris.plate", DuziViewStaging::arrivalPhase(c) == DuziArrivalPhase::hidden ? 0 : 1, ease);
}

std::optional<ObsidianOrbitSweep> DuziCoreStack::obsidianSweepSpot(const DuziViewContext& c)
{
    const DuziGeometry& g = c.geometry;
    const auto& layers = c.view.group.layers;
    const int first = layers.empty() ? 0 : static_cast<int>(layers[0].slots.size());
    const auto guides = [&](int layer) {
        const DuziGeometry::Guides at = g.obsidianGuides(layer, first);
        return std::vector<double>{at.inner, at.orbit};
    };
    ObsidianOrbitSweep sweep;
    const Rgba spot = DuziSeatLayers::glowColour(c);
    // The lines lean toward white on dark paint, where the glow's own colour would sink into the ring.
    sweep.colour = c.paint().isDark ? DuziGlowPalette::blendColour({1, 1, 1, 1}, spot, 0.3) : spot;
    sweep.glow = spot;

    // The hub lights every layer's guides from the top, one ring after another, inside out.
    if (c.look.hubHovered) {
        for (int layer = 0; layer < static_cast<int>(layers.size()); ++layer)
            for (const double r : guides(layer)) sweep.rings.push_back(r);
        sweep.angle = -std::numbers::pi / 2;
        sweep.identity = "centre";
        return sweep;
    }
    // A seat lights its own layer's two guides at once, from its own direction.
    std::optional<DuziSlotIndex> seat = c.look.hovered;
    if (!seat && c.view.isPreview) seat = c.state.previewHover ? c.state.previewHover : c.view.selected;
    std::optional<int> item;
    const auto fan = DuziViewStaging::activeExpansion(c);
    if (seat && seat->isExpansion()) {
        if (!fan || seat->slot < 0 || seat->slot >= DuziFanShapes::itemCount(*fan)) return std::nullopt;
        item = static_cast<int>(seat->slot);
        seat = fan->parent;
    } else if (!seat && fan) {
        seat = fan->parent;
    }
    if (!seat || seat->layer < 0 || seat->layer >= static_cast<std::int64_t>(layers.size())) return std::nullopt;
    const int layer = static_cast<int>(seat->layer);
    const int count = static_cast<int>(layers[static_cast<std::size_t>(layer)].slots.size());
    if (seat->slot < 0 || seat->slot >= count) return std::nullopt;
    sweep.rings = guides(layer);
    sweep.together = true;
    // The seat's angle is in degrees clockwise from the top; the sweep starts from it in radians.
    sweep.angle = (g.seatPolar(layer, static_cast<int>(seat->slot), count, false).degrees - 90) * std::numbers::pi / 180;
    sweep.identity = std::to_string(layer) + "-" + std::to_string(seat->slot);
    if (item && fan) {
        const Vec2 at = DuziFanItems::itemPoint(c, *fan, *item);
        sweep.angle = std::atan2(at.y, at.x);
        sweep.identity += "-fan" + std::to_string(*item);
    }
    return sweep;
}

DuziCoreStack::Built DuziCoreStack::build(const DuziViewContext& c)
{
    Built built;
    const DuziGeometry& g = c.geometry;
    const Vec2 centre = c.centre();
    const double size = g.size();
    const Vec2 ringOrigin{centre.x - size / 2, centre.y - size / 2};
    const bool moves = c.look.designMoves;
    const DuziDesignProfile& p = c.profile();

    // 1. Solaris trace and hovered moon glow.
    if (c.design() == DuziThemeKind::solaris) {
        GroupLayer trace;
        trace.opacity = std::clamp(traceOpacity(c), 0.0, 1.0);
        const Rgba line = c.paint().isDark ? Rgba{0.84, 0.84, 0.84, 1} : Rgba{0.24, 0.24, 0.24, 1};
        for (int track = 0; track < SolarisLayout::tracks; ++track) {
            const double r = g.innerRadius(0) + (track + 0.5) * SolarisLayout::trackPitch * g.scale;
            trace.children.push_back(ShapeLayer{Path::circle(centre, r), std::nullopt, Stroke{Fill(line), 2 * g.scale}});
        }
        // Stroking three ring-sized circles costs several times compositing their kept raster, and they
        // change only with the ring's size and look.
        trace.key = "solarisTrace|" + c.view.group.id.toString() + "|" + c.look.lookKey() + "|" + std::to_string(g.scale);
        built.layers.push_back(std::move(trace));
        built.present.push_back("solarisTrace");
    }

    // 2. The plate, with the glint body on the designs that have it.
    if (auto plate = DuziSeatLayers::plate(c)) {
        DuziDesignDrawing drawing{std::move(*plate), false, std::nullopt};
        if (c.design() != DuziThemeKind::solaris) {
            DuziGlintBody glint{DuziViewStaging::currentSigT(c), DuziViewStaging::currentSigC(c),
                                moves && p.signature == DuziSignature::glint && !c.look.usesLiquidGlass() &&
                                    c.look.appearance.palette != DuziPalette::metalV2};
            drawing = c.pieces().apply(glint, std::move(drawing), c.frame);
        } else if (const double shown = plateOpacity(c); shown < 1) {
            GroupLayer fading;
            fading.opacity = std::clamp(shown, 0.0, 1.0);
            fading.children.push_back(std::move(drawing.layer));
            drawing.layer = std::move(fading);
        }
        built.layers.push_back(std::move(drawing.layer));
        built.present.push_back("plate");
        built.animating = built.animating || drawing.animating;
    }

    // 3. The ceramic plate's metal edge.
    if (c.design() == DuziThemeKind::ceramic && c.look.appearance.palette == DuziPalette::metalV2) {
        DuziMetalEdge edge;
        edge.shape = Path::circle({size / 2, size / 2}, size / 2);
        edge.canvas = size;
        edge.fieldSize = 0.3 * size;
        edge.width = 1.56 * g.scale;
        edge.exposure = 1.0f;
        edge.fringeAmount = 0.5f;
        add(built, c.pieces().draw(edge, c.frame), ringOrigin, "ceramicMetalEdge");
    }

    // 4. The obsidian hover sweep, only between the seats.
    if (auto spot = c.design() == DuziThemeKind::obsidian && c.look.appearance.hoverLook == DuziHoverLook::glow
                        ? obsidianSweepSpot(c)
                        : std::nullopt) {
        const double x = c.look.appearance.hoverGloss * (c.paint().isDark ? 1.2 : 0.85);
        ObsidianOrbitSweep sweep = std::move(*spot);
        sweep.scale = g.scale;
        sweep.side = size;
        sweep.strength = std::min(std::max(x, 0.0) / 0.72, 1.0);
        DuziDesignDrawing drawing = c.pieces().draw(sweep, c.frame);
        GroupLayer masked;
        masked.mask = std::make_shared<const Layer>(DuziSeatLayers::seatCutOutMask(c));
        masked.compositingGroup = true;
        masked.children.push_back(centred(std::move(drawing.layer), ringOrigin));
        built.layers.push_back(std::move(masked));
        built.present.push_back("obsidianSweep");
        built.animating = built.animating || drawing.animating;
    }

    // 5. The seats of every layer.
    {
        GroupLayer seats;
        const double spread = std::clamp(c.look.appearance.glowSpread, 0.0, 1.0);
        const double radius = c.look.designGlowScale() * std::clamp(c.look.appearance.glowSize, 0.2, 2.5) *
                              (g.layerThickness * 0.62 + g.scale * spread * 26) * 1.22;
        const Rgba glow = c.look.pointerLightColour();
        const DuziThemeKind glowDesign = c.design() == DuziThemeKind::solaris ? DuziThemeKind::original : c.design();
        for (std::size_t layer = 0; layer < c.view.group.layers.size(); ++layer) {
            GroupLayer row;
            const auto& slots = c.view.group.layers[layer].slots;
            for (std::size_t slot = 0; slot < slots.size(); ++slot) {
                DuziDesignDrawing seat = DuziSeatLayers::duziSeat(c, static_cast<int>(layer), static_cast<int>(slot), slots[slot],
                                                                  c.look.usesLiquidGlass(), radius, glow, glowDesign);
                built.animating = built.animating || seat.animating;
                row.children.push_back(std::move(seat.layer));
            }
            seats.children.push_back(std::move(row));
        }
        built.layers.push_back(std::move(seats));
        built.present.push_back("seats");
    }

    // 6. The console and dial seats' metal edge.
    if ((c.design() == DuziThemeKind::console || c.design() == DuziThemeKind::dial) &&
        c.look.appearance.palette == DuziPalette::metalV2) {
        DuziMetalEdge edge;
        const double canvas =
            std::max(size, 2 * g.outerRadius(std::max(static_cast<int>(c.view.group.layers.size()) - 1, 0)) + 8 * g.scale);
        edge.shape = DuziSeatsUnion{DuziSeatPlacement::allSeatShapes(c)}.path({0, 0, canvas, canvas}, c.pieces());
        edge.canvas = canvas;
        edge.fieldSize = 0.3 * size;
        edge.width = 1.2 * g.scale;
        edge.bevelJoins = true;
        edge.exposure = 1.0f;
        edge.fringeAmount = 0.12f;
        add(built, c.pieces().draw(edge, c.frame), {centre.x - canvas / 2, centre.y - canvas / 2}, "seatMetalEdge");
    }

    // 7. The hub, keyed on its look so that a change of design, glass or palette is never animated.
    {
        const double h = hubDiameter(c);
        const std::optional<Shadow> shadow =
            hubCastsShadow(c) ? std::optional<Shadow>(Shadow{Rgba{0, 0, 0, 0.5}, 5 * g.scale, {0, 2}}) : std::nullopt;
        DuziDesignDrawing drawing{DuziHubKeptPicture::build(c, h, c.design() == DuziThemeKind::dial ? h + 8 * g.scale : h, shadow),
                                  false, std::nullopt};
        if (auto ring = DuziHub::fadingBootRing(c, h)) {
            GroupLayer ringed;
            ringed.children.push_back(std::move(drawing.layer));
            ringed.children.push_back(std::move(*ring));
            drawing.layer = std::move(ringed);
        }
        if (DuziViewStaging::hasCentreSignature(c))
            drawing = c.pieces().apply(DuziSignatureCentre{DuziViewStaging::currentSigT(c), DuziViewStaging::currentSigC(c),
                                                           p.signature, c.centre()},
                                       std::move(drawing), c.frame);
        built.layers.push_back(std::move(drawing.layer));
        built.present.push_back("hub");
        built.animating = built.animating || drawing.animating;
    }

    // 8. The halo centre light for the plain glow hover look.
    if (c.look.haloPlainGlowHover(DuziHaloHoverConcept::read(c.state.services().defaults))) {
        const double r = 0.5 * g.centerRadius - 1.4 * g.scale;
        const double side = 3.4 * r;
        const DuziAppearance& a = c.look.appearance;
        const bool plain = a.glowColour == DuziGlowColour::slot || a.glowColour == DuziGlowColour::blue;
        const bool lightGlass = c.look.lightObsidianOrHaloGlass();
        const Rgba glow = DuziSeatLayers::glowColour(c);
        const Rgba accent = plain ? (lightGlass ? Rgba{0.40, 0.56, 0.92, 1} : Rgba{0.88, 0.93, 1, 1})
                                  : (lightGlass ? DuziGlowPalette::blendColour({0, 0, 0, 1}, glow, 0.78)
                                                : DuziGlowPalette::blendColour({1, 1, 1, 1}, glow, 0.45));
        const double f = DuziGlowPalette::hoverStrength(a.hoverGloss, c.paint().isDark);
        const Rgba fill = plain ? Rgba{0.62, 0.78, 1, 1} : accent;
        const double k = a.liquidGlass && !a.trueLiquidGlass ? 0.35 : 1;
        const auto faded = [](Rgba colour, double opacity) { colour.alpha *= std::clamp(opacity, 0.0, 1.0); return colour; };
        HaloChargeLight light;
        light.shape = c.pieces().path(HaloCentreDisc{r}, {0, 0, side, side});
        light.side = side;
        light.scale = g.scale;
        light.accent = accent;
        light.line = plain ? Rgba{0.96, 0.96, 0.96, 1} : DuziGlowPalette::blendColour({1, 1, 1, 1}, accent, 0.25);
        light.strength = f;
        light.anchor = {side / 2, side / 2};
        light.thickness = 1.1 * r;
        light.fillColours = lightGlass ? std::vector<Rgba>{faded(accent, 0.5 * f), faded(accent, 0.05 * f)}
                                       : std::vector<Rgba>{faded(fill, 0.03 * f * k), faded(fill, 0.4 * f * k)};
        light.fillStart = lightGlass ? 0 : 0.25 * r;
        light.fillEnd = r;
        light.reach = 1.05 * r;
        light.active = c.look.hubHovered;
        light.identity = "centre";
        if (r > 0) {
            DuziDesignDrawing drawing = c.pieces().draw(light, c.frame);
            GroupLayer offscreen;
            offscreen.compositingGroup = true;
            offscreen.children.push_back(std::move(drawing.layer));
            drawing.layer = Layer(std::move(offscreen));
            add(built, std::move(drawing), {centre.x - side / 2, centre.y - side / 2}, "haloCentreLight");
        }
    }
    return built;
}

} // namespace vorn
