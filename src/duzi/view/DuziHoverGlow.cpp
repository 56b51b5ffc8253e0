// The light the ring view itself lays at a hovered hub or ceramic seat (the halo aurora, the hub glow
// and the ceramic seat glow), the preview's selection highlight, and the arrival of the metal layers.
#include "base/HexColour.h"
#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziHaloHoverConcept.h"
#include "duzi/view/DuziSeatHoverEffect.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziSeatStrokes.h"

#include <cmath>

namespace vorn {

using namespace seatdraw;

namespace {

Layer placedAt(Layer layer, Vec2 origin) { return moved(std::move(layer), origin); }

} // namespace

// Collects up to two lights, the hub's and a ceramic seat's, in one group. Each disc is drawn in
// its own box and moved by its radius so that its middle falls on the target. The caller supplies
// strength, spread and radius, which some designs then adjust for the hub.
std::optional<Layer> DuziSeatLayers::hoverGlow(const DuziViewContext& c, std::optional<DuziSlotIndex> seat, bool hubHovered,
                                               double strength, double spread, double radius)
{
    const DuziGeometry& g = c.geometry;
    const DuziAppearance& a = c.look.appearance;
    const DuziThemeKind design = c.design();
    const int variant = DuziHaloHoverConcept::read(c.state.services().defaults);
    const bool glowLook = a.hoverLook == DuziHoverLook::glow;
    const bool auroraHover = design == DuziThemeKind::halo && glowLook && variant == 4;
    const Vec2 centre = c.centre();
    GroupLayer group;

    // The halo aurora over the hub is the body's own layer (DuziHaloLights::hubAurora), under this one.
    // The hub glow.
    const bool excluded = c.look.gemHover() || c.look.centrePrismHover() || c.look.centreFocusOrMagnetHover() ||
                          c.look.originalGlowHover() || (design == DuziThemeKind::obsidian && glowLook) || auroraHover ||
                          c.look.haloPlainGlowHover(variant) ||
                          (design == DuziThemeKind::solaris && a.hoverLook == DuziHoverLook::gem);
    // A strength of 0.001 or less adds no layer, so a faded-out glow leaves nothing to composite.
    // The excluded looks get no disc here even at full strength.
    if (hubHovered && strength > 0.001 && !excluded) {
        DuziGlowDisc disc{c.look.pointerLightColour(), strength, spread, radius};
        // Dial and console replace the caller's radius with one tied to the hub: for a centre
        // radius of 40, 38 and 32. Console also halves the strength.
        if (design == DuziThemeKind::dial) {
            disc.spread = spread * 0.3;
            disc.radius = g.centerRadius * 0.95;
        } else if (design == DuziThemeKind::console) {
            disc.strength = strength * 0.5;
            disc.spread = spread * 0.4;
            disc.radius = g.centerRadius * 0.8;
        }
        // The offset must use the disc's own radius, not the parameter, since the design may just
        // have changed it; otherwise the glow would sit off centre.
        Layer glow = placedAt(c.pieces().draw(disc, c.frame).layer, {centre.x - disc.radius, centre.y - disc.radius});
        // On chrome the glow shows only through the band shape, laid in a square 2.8 centre radii
        // wide around the hub, 112 for a radius of 40.
        if (design == DuziThemeKind::chrome) {
            const double side = 2.8 * g.centerRadius;
            GroupLayer masked;
            masked.mask = std::make_shared<const Layer>(
                filled(c.pieces().path(DuziChromeBandShape{}, Box::centred(centre, side, side)), white(1)));
            masked.children.push_back(std::move(glow));
            glow = std::move(masked);
        }
        group.children.push_back(std::move(glow));
    }

    // The ceramic seat glow.
    if (design == DuziThemeKind::ceramic && glowLook && seat && strength > 0.001) {
        const Rgba colour = c.look.pointerLightColour();
        DuziGlowDisc disc{colour, strength, spread, radius};
        // A layer index of zero or more is a ring seat, a negative one a seat outside the ring's
        // layers; the two differ in what bounds the light. A seat without a point gets no glow.
        if (seat->layer >= 0) {
            if (const auto point = DuziSeatPlacement::seatPoint(c, seat->layer, seat->slot)) {
                const Vec2 at{centre.x + point->x, centre.y + point->y};
                // The mask reaches to the outermost layer's edge plus the padding, so the light
                // may cross onto neighbouring seats but not leave the ring. The clamp keeps the
                // index at 0 for a group without layers.
                const double last = g.outerRadius(std::max(static_cast<int>(c.view.group.layers.size()) - 1, 0));
                GroupLayer masked;
                masked.mask = std::make_shared<const Layer>(filled(Path::circle(centre, last + g.outerPadding), white(1)));
                masked.children.push_back(placedAt(c.pieces().draw(disc, c.frame).layer, {at.x - radius, at.y - radius}));
                group.children.push_back(std::move(masked));
            }
        } else if (const auto point = DuziSeatPlacement::seatPoint(c, seat->layer, seat->slot)) {
            const Vec2 at{centre.x + point->x, centre.y + point->y};
            // Here the light is confined to the seat's own disc, 46 across at scale 1 and 69 at
            // scale 1.5.
            const double d = 46 * g.scale;
            GroupLayer masked;
            masked.mask = std::make_shared<const Layer>(filled(Path::circle(at, d / 2), white(1)));
            // The darkening goes in before the glow so that it lies beneath it, stronger in dark
            // appearance; liquid glass goes without it.
            if (!c.look.usesLiquidGlass())
                masked.children.push_back(filled(Path::circle(at, d / 2), black(c.paint().isDark ? 0.35 : 0.08)));
            masked.children.push_back(placedAt(c.pieces().draw(disc, c.frame).layer, {at.x - radius, at.y - radius}));
            group.children.push_back(std::move(masked));
        }
    }
    if (group.children.empty()) return std::nullopt;
    return Layer(std::move(group));
}

// Lays a fill first, then a blurred and a sharp rim, then a thin edge line, all from one outline.
// Dial with the glow look fills in its marker colour, every other case in the soft glow colour at
// full hover.
Layer DuziSeatLayers::selectionHighlight(const DuziViewContext& c, const DuziSlotShape& shape)
{
    const DuziGeometry& g = c.geometry;
    const double f = g.frameSize();
    const Path outline = c.pieces().path(shape, {0, 0, f, f});
    const Rgba ink = c.paint().ink;
    GroupLayer group;
    if (c.design() == DuziThemeKind::dial && c.look.appearance.hoverLook == DuziHoverLook::glow) {
        group.children.push_back(
            c.pieces().draw(DuziDialSeatHover{outline, true, colourFromHex(c.look.appearance.dialMarker), false}, c.frame).layer);
    } else {
        group.children.push_back(DuziSeatHoverBody{outline, true, DuziGlowPalette::softGlowColour(c.look.appearance), 0.2}.at(1));
    }
    GroupLayer rim;
    // The clip keeps both wide strokes, and the blur's spill, inside the seat. The thin line added
    // after this group is not clipped.
    rim.clip = outline;
    rim.children.push_back(blurred(stroked(outline, alpha(ink, 0.35), 8 * g.scale), 1.5 * g.scale));
    rim.children.push_back(stroked(outline, alpha(ink, 0.95), 4 * g.scale));
    group.children.push_back(std::move(rim));
    group.children.push_back(stroked(outline, alpha(ink, 0.95), 1.2 * g.scale));
    return group;
}

// A plain switch between 0 and 1 with no values between; the gradual change comes from
// layerArrivalAnimation, whose test for having arrived must stay the same as this one. Without
// motion or tuning the layers are simply there.
double DuziSeatLayers::layerArrivalFactor(const DuziViewContext& c)
{
    if (!c.motionOn() || !c.tuningOn()) return 1;
    const DuziDesignProfile& p = c.profile();
    if (c.design() == DuziThemeKind::dial && p.instantAppear && p.signature == DuziSignature::none) return 1;
    const bool arrived = c.view.isPreview ? c.state.previewPhase == DuziArrivalPhase::shown : !c.view.isLeaving && c.state.hasAppeared;
    return arrived ? 1 : 0;
}

std::optional<Animation> DuziSeatLayers::layerArrivalAnimation(const DuziViewContext& c)
{
    if (!c.motionOn() || !c.tuningOn()) return std::nullopt;
    const bool arrived = c.view.isPreview ? c.state.previewPhase == DuziArrivalPhase::shown : !c.view.isLeaving && c.state.hasAppeared;
    // Only the way in is animated: while the ring is leaving or has not appeared, no animation is
    // given.
    if (!arrived) return std::nullopt;
    const int layers = static_cast<int>(c.view.group.layers.size());
    // The wait grows with the number of layers after the first. Three layers, a layer delay of
    // 0.05 and a stagger of 1 give 0.05 × 2 + 0.2 = 0.3; the clamp keeps an empty group at 0.2.
    return Animation::easeOut(0.22).delayed(c.profile().layerDelay * std::max(layers - 1, 0) * c.motion.tuning().stagger + 0.2);
}

} // namespace vorn
