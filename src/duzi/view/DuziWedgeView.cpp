// The seat view's body: the surface its design's renderer draws, the hover looks stacked over it, the
// metal edge, the halo squash and the hover, drag and shrink animations around the whole.
#include "duzi/view/DuziWedgeView.h"

#include "base/HexColour.h"
#include "duzi/view/DuziBackdropBeneath.h"
#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziKeptSeatOutlines.h"
#include "duzi/view/DuziSeatHoverEffect.h"
#include "duzi/view/DuziSeatHoverSteps.h"
#include "duzi/view/DuziSeatRenderers.h"
#include "duzi/view/DuziSeatStrokes.h"

namespace vorn {

using namespace seatdraw;

namespace {

// A design view drawn in the seat's glow canvas, placed centred on the seat's frame.
Layer inCanvas(const DuziWedgeView& w, DuziSeatFrame& f, const DuziDesignView& view)
{
    DuziDesignDrawing drawing = f.pieces.draw(view, f.frame);
    f.animating = f.animating || drawing.animating;
    const double canvas = w.glowCanvas();
    return moved(std::move(drawing.layer), {(w.side - canvas) / 2, (w.side - canvas) / 2});
}

// The seat's outline in its glow canvas: the outline in its frame where the canvas is no larger (a
// seat's outline is traced again for nothing on every frame otherwise).
Path canvasOutline(const DuziSeatSurface& s)
{
    const DuziWedgeView& w = s.seat;
    const double canvas = w.glowCanvas();
    if (canvas == w.side) return s.outline;
    return s.pieces().path(w.shape, {0, 0, canvas, canvas});
}

Layer multiplied(Layer layer, Rgba colour)
{
    GroupLayer group;
    group.multiply = colour;
    group.children.push_back(std::move(layer));
    return group;
}

enum class Surface { spot, body };

Surface surfaceOf(const DuziWedgeView& w)
{
    if (!w.frost()) return Surface::body;
    switch (w.theme) {
    case DuziThemeKind::original:
    case DuziThemeKind::dial: return Surface::body;
    case DuziThemeKind::ceramic: return w.isOnGlass ? Surface::spot : Surface::body;
    case DuziThemeKind::console: return w.isOnGlass || w.fanPlate ? Surface::body : Surface::spot;
    default: return Surface::spot;
    }
}

Layer seatBody(const DuziSeatSurface& s)
{
    const DuziWedgeView& w = s.seat;
    switch (w.theme) {
    case DuziThemeKind::chrome: return DuziSeatRenderers::chromeSeat(s);
    case DuziThemeKind::obsidian:
        return w.genericDarkAccentSeat() ? DuziSeatRenderers::genericSeat(s) : DuziSeatRenderers::obsidianSeat(s);
    case DuziThemeKind::ceramic: return DuziSeatRenderers::ceramicSeat(s);
    case DuziThemeKind::halo: return w.genericDarkAccentSeat() ? DuziSeatRenderers::genericSeat(s) : DuziSeatRenderers::haloSeat(s);
    case DuziThemeKind::console: return DuziSeatRenderers::consoleSeat(s);
    case DuziThemeKind::dial: return DuziSeatRenderers::dialSeat(s);
    case DuziThemeKind::original:
    case DuziThemeKind::solaris: break;
    }
    return w.liquid() ? DuziSeatRenderers::spotSeat(s) : DuziSeatRenderers::genericSeat(s);
}

bool bloomLayerShown(const DuziWedgeView& w)
{
    const DuziThemeKind d = w.appearance.theme;
    return w.appearance.hoverLook == DuziHoverLook::glow && d != DuziThemeKind::solaris && d != DuziThemeKind::console &&
           d != DuziThemeKind::dial && d != DuziThemeKind::original && d != DuziThemeKind::obsidian &&
           w.theme != DuziThemeKind::ceramic && !w.haloGlowConcept();
}

Layer hoverLooks(const DuziSeatSurface& s)
{
    const DuziWedgeView& w = s.seat;
    DuziSeatFrame& f = s.frame;
    const DuziAppearance& a = w.appearance;
    const DuziHoverLook look = a.hoverLook;
    GroupLayer looks;
    // Most seats show one or two looks; room for them up front spares the list's regrowth on every frame.
    looks.children.reserve(2);
    const Rgba gemTint = w.paint.isDark ? DuziGlowPalette::glowWhite() : DuziGlowPalette::glowGrey();
    if (look == DuziHoverLook::gem && a.theme != DuziThemeKind::solaris && w.theme != DuziThemeKind::ceramic)
        looks.children.push_back(multiplied(
            inCanvas(w, f, DuziChromeSeatHover{canvasOutline(s), w.isHovered, w.scale, w.shape, w.glowCanvas()}),
            gemTint));
    if (look == DuziHoverLook::gem && a.theme != DuziThemeKind::solaris && w.theme == DuziThemeKind::ceramic) {
        DuziDesignDrawing drawing = s.pieces().draw(DuziEdgeCentreHover{w.isHovered, w.scale, 46 * w.scale, w.identity}, f.frame);
        f.animating = f.animating || drawing.animating;
        const double half = 23 * w.scale;
        looks.children.push_back(multiplied(
            moved(std::move(drawing.layer), {w.side / 2 + w.iconOffset.x - half, w.side / 2 + w.iconOffset.y - half}), gemTint));
    }
    if (look == DuziHoverLook::gem && a.theme == DuziThemeKind::solaris)
        looks.children.push_back(inCanvas(w, f, DuziEdgeDiscHover{canvasOutline(s), w.isHovered, w.scale, w.identity}));
    if (look == DuziHoverLook::glow && a.theme == DuziThemeKind::console)
        looks.children.push_back(inCanvas(w, f, DuziDialSeatHover{canvasOutline(s), w.isHovered, w.bloomColour, true,
                                                                  w.shape.innerRadius, w.shape.outerRadius, w.glowCanvas(), w.identity}));
    if (look == DuziHoverLook::glow && a.theme == DuziThemeKind::dial)
        looks.children.push_back(
            inCanvas(w, f, DuziDialSeatHover{canvasOutline(s), w.isHovered, colourFromHex(a.dialMarker), false,
                                             w.shape.innerRadius, w.shape.outerRadius, w.glowCanvas(), w.identity}));
    if (w.originalGlow()) looks.children.push_back(DuziSeatRenderers::originalGlowHover(s));
    if (a.theme == DuziThemeKind::obsidian && look == DuziHoverLook::glow)
        looks.children.push_back(DuziSeatRenderers::obsidianGlowRing(s));
    if (w.haloGlowConcept()) {
        if (w.haloHoverConcept == 0) {
            looks.children.push_back(DuziSeatRenderers::haloChargeLight(s));
        } else if (w.haloHoverConcept == 4) {
            HaloAuroraFx aurora;
            aurora.shape = canvasOutline(s);
            aurora.startAngle = w.shape.startAngle;
            aurora.endAngle = w.shape.endAngle;
            aurora.innerRadius = w.shape.innerRadius;
            aurora.outerRadius = w.shape.outerRadius;
            aurora.side = w.glowCanvas();
            aurora.scale = w.scale;
            aurora.depth = 0;
            aurora.auroraSize = 0.7;
            aurora.active = w.isHovered;
            aurora.identity = w.identity;
            looks.children.push_back(inCanvas(w, f, aurora));
        } else {
            HaloConceptFx fx;
            fx.shape = s.outline;
            fx.side = w.side;
            fx.scale = w.scale;
            fx.accent = w.haloAccent();
            fx.strength = w.hoverStrength();
            fx.isDark = w.paint.isDark;
            fx.hoverConcept = w.haloHoverConcept;
            fx.active = w.isHovered;
            fx.innerRadius = w.shape.innerRadius;
            fx.outerRadius = w.shape.outerRadius;
            fx.identity = w.identity;
            DuziDesignDrawing drawing = s.pieces().draw(fx, f.frame);
            f.animating = f.animating || drawing.animating;
            looks.children.push_back(std::move(drawing.layer));
        }
    }
    const bool bloom = bloomLayerShown(w);
    if (bloom && w.bloomRadius > 0) {
        DuziSeatBloom view;
        view.shape = canvasOutline(s);
        view.isHovered = w.isHovered;
        view.colour = w.bloomColour;
        view.strength = DuziGlowPalette::glowStrength(a.hoverGloss, w.paint.isDark);
        view.spread = std::isfinite(a.glowSpread) ? std::clamp(a.glowSpread, 0.0, 1.0) : 0;
        view.radius = w.bloomRadius;
        view.centre = w.iconOffset;
        view.isDark = w.paint.isDark;
        view.scale = w.scale;
        view.side = w.glowCanvas();
        view.identity = w.identity;
        looks.children.push_back(inCanvas(w, f, view));
    } else if (bloom) {
        looks.children.push_back(
            DuziSeatHoverBody{s.outline, w.isHovered, DuziGlowPalette::softGlowColour(a), 0.2}.body(f, w.identity + "|hoverBody",
                                                                                                 w.pieceKey("hoverBody")));
    }
    const bool effect = (w.theme == DuziThemeKind::ceramic && w.isSelected) || (bloom && w.bloomRadius <= 0);
    if (effect) {
        const Rgba tint = w.spotOnly && w.isSelected ? DuziGlowPalette::glowWhite() : DuziGlowPalette::softGlowColour(a);
        const Vec2 centre{w.side / 2 + w.iconOffset.x, w.side / 2 + w.iconOffset.y};
        looks.children.push_back(DuziSeatHoverEffect{w.isHovered, tint, 30 * w.scale}.body(
            f, w.identity + "|hoverEffect", centre, w.pieceKey(w.spotOnly && w.isSelected ? "hoverEffectWhite" : "hoverEffect")));
    }
    return looks;
}

std::optional<Layer> metalEdge(const DuziWedgeView& w, DuziSeatFrame& f)
{
    if (w.appearance.palette != DuziPalette::metalV2 || w.theme == DuziThemeKind::console || w.theme == DuziThemeKind::dial)
        return std::nullopt;
    const double canvas = w.glowCanvas();
    DuziMetalEdge edge;
    if (w.theme == DuziThemeKind::ceramic) {
        if (w.isOnGlass) return std::nullopt;
        edge.shape = f.pieces.path(DuziMetalPod{46 * w.scale, w.iconOffset}, {0, 0, canvas, canvas});
    } else {
        // The seat's kept outline where the canvas is its frame; kept apart under a name of its own
        // otherwise, so neither is traced again on every frame.
        edge.shape = duziKeptSeatOutline(f.frame.store, f.pieces, canvas == w.side ? w.identity : w.identity + "|canvas", w.shape,
                                         {0, 0, canvas, canvas});
    }
    edge.canvas = canvas;
    edge.fieldSize = 0.3 * w.side;
    edge.width = 1.2 * w.scale * (w.theme == DuziThemeKind::ceramic ? 1.3 : 1);
    edge.filled = false;
    edge.roundJoins = true;
    edge.bevelJoins = false;
    edge.exposure = 1.0f;
    edge.fringeAmount = 0.5f;
    edge.frozen = false;
    return inCanvas(w, f, edge);
}

} // namespace

double DuziWedgeView::shownGlyphTurn(double sinceShown, bool* turning) const
{
    if (turning) *turning = false;
    if (!std::isfinite(glyphTurn) || glyphTurn == 0 || !glyphAnimation) return 0;
    // The glyph is first shown turned and set upright at once: it turns from then on by the animation.
    Animated<double> turn(glyphTurn);
    turn.set(0, 0, Transaction::animated(*glyphAnimation));
    const double at = std::isfinite(sinceShown) ? std::max(sinceShown, 0.0) : 0;
    if (turning) *turning = turn.isAnimating(at);
    return turn.value(at);
}

std::pair<double, double> DuziWedgeView::squash(DuziSeatFrame& f) const
{
    const std::string seen = identity + "|hoverSeen";
    const std::string intro = identity + "|squashIntro";
    const std::string outro = identity + "|squashOutro";
    const double now = isHovered ? 1 : 0;
    const Animated<double>* before = f.find(seen);
    const bool changed = before && before->target() != now;
    f.level(seen, now, std::nullopt);
    if (changed && haloGlassSquash()) {
        if (isHovered) {
            f.restart(outro, 0, 0, std::nullopt);
            f.restart(intro, 0, 1, Animation::linear(0.48));
        } else {
            f.level(outro, 1, Animation::spring(0.36, 1.0));
        }
    }
    const auto read = [&](const std::string& key) {
        const Animated<double>* found = f.find(key);
        if (!found) return 0.0;
        f.animating = f.animating || found->isAnimating(f.t);
        return found->value(f.t);
    };
    return {read(intro), read(outro)};
}

Layer DuziWedgeView::body(DuziSeatFrame& f) const
{
    const auto [intro, outro] = squash(f);
    // The outline is kept from the frame before under the seat's identity while the seat stays put.
    Path traced = side > 0 ? duziKeptSeatOutline(f.frame.store, f.pieces, identity, shape, frameBox()) : Path();
    DuziSeatSurface surface{*this, f, std::move(traced), Path(), seatGlassPlate(f.pieces, intro, outro)};
    // Only the halo's glass moves away from the seat's outline; any other seat's is the outline itself.
    const bool ownGlass = haloGlassSquash() || haloLiquidSeat();
    surface.glass = !ownGlass ? surface.outline : side > 0 ? f.pieces.path(glassShape(intro, outro), frameBox()) : Path();

    // The drag fade and the original glow's shrink about the icon point, wrapped around the whole in 3.
    const double opacity = f.level(identity + "|drag", isDragging ? 0.45 : 1, hoverAnimation);
    const bool shrinks = originalGlow() && isHovered;
    const Vec2 anchor{side / 2 + iconOffset.x, side / 2 + iconOffset.y};
    const Box bounds = surface.outline.controlBounds();
    const double shrink = DuziSeatHoverSteps::shownShrink(
        f.level(identity + "|shrink", shrinks ? 0.965 : 1, Animation::timingCurve(0.2, 0.7, 0.2, 1.0, 0.6)), bounds, anchor);
    HaloChargeSquashSmooth charge;
    charge.enabled = haloGlowConcept() && haloHoverConcept == 0 && !liquid();

    GroupLayer seat;
    // 1. The surface, with the light seat shade over it: one raster per hover, selection and drag
    // state, which the moving looks, the shrink and the squash only composite.
    GroupLayer face;
    face.children.reserve(2);
    Layer surfaceLayer = surfaceOf(*this) == Surface::spot ? DuziSeatRenderers::spotSeat(surface) : seatBody(surface);
    // The picture behind the ring lies beneath the surface's raster, so a new ring's capture keeps it.
    auto picture = surface.plate ? duziLiftBackdropPicture(surfaceLayer, f.frame.environment.materials.get(), pieceKey("backdrop"))
                                 : std::nullopt;
    // What lies beneath joins the surface's picture only where nothing comes between them and the seat
    // is composited as it was drawn; the original glow's hover steps keep pictures of their own.
    const bool beneathInFace = beneath && !cacheKey.empty() && !picture && !originalGlow() && opacity == 1 && shrink == 1 &&
                               !charge.enabled;
    // The original glow's face does not change with the hover, so its hover steps share one raster of it.
    const char hovered = originalGlow() ? '-' : isHovered ? '1' : '0';
    face.key = pieceKey(std::string("face|") + hovered + (isSelected ? '1' : '0') + (isDragging ? '1' : '0'));
    if (picture) seat.children.push_back(std::move(*picture));
    face.children.push_back(std::move(surfaceLayer));
    if (auto shade = DuziSeatRenderers::lightSeatShade(surface)) face.children.push_back(std::move(*shade));
    std::vector<Layer> looks;
    looks.reserve(2 + surface.fadingOver.size());
    if (beneathInFace) {
        // The surface keeps its own picture inside, drawn apart as before: its sheens and edges blend
        // with the surface alone, not with what lies beneath.
        GroupLayer onBeneath;
        onBeneath.key = face.key + "|beneath";
        onBeneath.children.reserve(2);
        onBeneath.children.push_back(*beneath);
        onBeneath.children.push_back(std::move(face));
        looks.push_back(std::move(onBeneath));
    } else {
        looks.push_back(std::move(face));
    }
    for (Layer& over : surface.fadingOver) looks.push_back(std::move(over));

    // 2. The hover looks (or the light glass pad) and the metal edge, squashed with the halo glass.
    GroupLayer over;
    over.children.reserve(2);
    if (whiteArcPlain && !haloGlowConcept()) {
        const double pad = f.level(identity + "|pad", isHovered ? 1 : 0, Animation::easeOut(0.18));
        if (pad > 0.001) {
            GroupLayer padded;
            padded.opacity = unit(pad);
            padded.key = pieceKey("pad");
            padded.children.push_back(DuziSeatRenderers::lightGlassHoverPad(surface));
            over.children.push_back(std::move(padded));
        }
    } else {
        over.children.push_back(hoverLooks(surface));
    }
    if (auto edge = metalEdge(*this, f)) over.children.push_back(std::move(*edge));
    HaloGlassSquashLayers squashLayers;
    squashLayers.enabled = haloGlassSquash() || haloLiquidSeat();
    squashLayers.squeezes = haloGlassSquash();
    squashLayers.intro = intro;
    squashLayers.outro = outro;
    squashLayers.angle = midAngle();
    squashLayers.anchor = middlePoint();
    squashLayers.shift = unzipShift;
    squashLayers.size = {side, side};
    DuziDesignDrawing squashed = f.pieces.apply(squashLayers, DuziDesignDrawing{Layer(std::move(over)), false, std::nullopt}, f.frame);
    f.animating = f.animating || squashed.animating;
    looks.push_back(std::move(squashed.layer));

    // 3. Around the whole: the drag fade, the original glow's shrink about the icon point, the halo
    // charge squash.
    DuziSeatHoverSteps::keep(*this, f, looks);
    const bool shrunkKept = shrink != 1 && DuziSeatHoverSteps::keepShrunk(*this, shrink, bounds, anchor, looks);
    // The looks join the backdrop picture, when there is one, without regrowing the seat's list.
    if (seat.children.empty()) {
        seat.children = std::move(looks);
    } else {
        seat.children.reserve(seat.children.size() + looks.size());
        for (Layer& look : looks) seat.children.push_back(std::move(look));
    }
    seat.opacity = unit(opacity);
    if (shrink != 1 && !shrunkKept) seat.transform = AffineTransform::scalingAbout(anchor, shrink);
    charge.active = isHovered;
    charge.angle = midAngle();
    charge.anchor = middlePoint();
    charge.identity = identity;
    charge.size = {side, side};
    DuziDesignDrawing charged = f.pieces.apply(charge, DuziDesignDrawing{Layer(std::move(seat)), false, std::nullopt}, f.frame);
    f.animating = f.animating || charged.animating;
    if (beneath && !beneathInFace) {
        GroupLayer under;
        under.key = pieceKey("beneath");
        under.children.push_back(*beneath);
        return stack({Layer(std::move(under)), std::move(charged.layer)});
    }
    return std::move(charged.layer);
}

void DuziWedgeView::reportAs(DuziSlotIndex index, const std::function<void(std::optional<DuziSlotIndex>)>& viewHover,
                             const std::function<void(DuziSlotIndex)>& viewActivate)
{
    if (viewHover)
        onHover = [viewHover, index](bool inside) { viewHover(inside ? std::optional<DuziSlotIndex>(index) : std::nullopt); };
    if (viewActivate)
        onActivate = [viewActivate, index] { viewActivate(index); };
}

} // namespace vorn
