// The seats of a ring: each seat's inputs from the view, its arrival (opacity, pose, trace, signature
// and boot lamp), the silhouettes of all seats, the seats' accessibility elements and the ring-level
// glow pieces.
#include "duzi/view/DuziSeatLayers.h"

#include "base/HexColour.h"
#include "base/ShortNumber.h"
#include "duzi/designs/DuziSignatureFrame.h"
#include "duzi/panel/DuziSeatArrivalOpacity.h"
#include "duzi/panel/DuziTraceSeat.h"
#include "duzi/panel/SolarisLayout.h"
#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziHaloHoverConcept.h"
#include "duzi/view/DuziKeptSeatOutlines.h"
#include "duzi/view/DuziPlate.h"
#include "duzi/view/DuziPoseAnimation.h"
#include "duzi/view/DuziRingShrinkMemory.h"
#include "duzi/view/DuziSeatBodyMemory.h"
#include "duzi/view/DuziSeatHoverEffect.h"
#include "duzi/view/DuziSeatHoverSteps.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziSeatStrokes.h"
#include "duzi/view/DuziSeatsUnion.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/DuziViewPlacement.h"
#include "duzi/view/DuziViewStaging.h"
#include "toolkit/layer/KeptMemo.h"
#include "model/DuziSlotTitle.h"

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>

namespace vorn {

using namespace seatdraw;

namespace {

int countOf(const DuziViewContext& c, int layer)
{
    if (layer < 0 || layer >= static_cast<int>(c.view.group.layers.size())) return 0;
    return static_cast<int>(c.view.group.layers[static_cast<std::size_t>(layer)].slots.size());
}

// The ring has not arrived: live, leaving or not yet appeared; preview, its phase is hidden.
bool away(const DuziViewContext& c)
{
    if (c.view.isPreview) return c.state.previewPhase == DuziArrivalPhase::hidden;
    return c.view.isLeaving || !c.state.hasAppeared;
}

DuziSeatArrivalOpacity arrivalOpacity(const DuziViewContext& c, int layer, int slot, int count, double hiddenOpacity)
{
    const DuziDesignProfile& p = c.profile();
    const DuziDesignTuning tuning = c.motion.tuning();
    DuziSeatArrivalOpacity o;
    o.hidden = DuziSeatLayers::seatsHidden(c);
    o.hiddenOpacity = hiddenOpacity;
    o.instant = p.instantAppear;
    o.delay = p.slotLag(slot, count, layer, tuning) + p.layerDelay * layer * tuning.stagger;
    o.leaving = c.view.isLeaving;
    const int layers = static_cast<int>(c.view.group.layers.size());
    o.leaveAnimation = c.motion.seatLeaveFade(layer, layers, slot, count, std::max(DuziViewStaging::largestLayerCount(c), count));
    o.glass = c.look.usesLiquidGlass();
    return o;
}

// The seat's opacity as drawn: travels with its own animation (instant seats) or with the change of
// arrival phase that moved it.
double arrivalLevel(const DuziViewContext& c, const std::string& key, const DuziSeatArrivalOpacity& o,
                    const std::optional<Animation>& phaseAnimation, bool& animating)
{
    const double target = o.opacity();
    auto [it, made] = c.state.levels.try_emplace(key, Animated<double>(target));
    if (!made && it->second.target() != target) {
        const DuziSeatArrivalOpacity::Change change = o.change();
        const std::optional<Animation> animation = change.ownAnimation ? change.animation : phaseAnimation;
        const double since = c.state.phaseChange ? std::min(c.state.phaseChange->at, c.t) : c.t;
        it->second.set(target, since, animation ? Transaction::animated(*animation) : Transaction::immediate());
    }
    animating = animating || it->second.isAnimating(c.t);
    return it->second.value(c.t);
}

// The animation a seat's arrival-phase change travels with.
std::optional<Animation> phaseAnimation(const DuziViewContext& c, int layer, int slot, int count)
{
    if (!c.state.phaseChange || !c.state.phaseChange->transaction.effectiveAnimation()) return std::nullopt;
    const int layers = static_cast<int>(c.view.group.layers.size());
    if (c.view.isLeaving)
        return c.motion.departure(layer, layers, slot, count, std::max(DuziViewStaging::largestLayerCount(c), count));
    if (auto own = c.motion.arrival(layer, slot, count)) return own;
    return c.state.phaseChange->transaction.effectiveAnimation();
}

Vec2 ringOrigin(const DuziViewContext& c)
{
    const Vec2 centre = c.centre();
    return {centre.x - c.geometry.size() / 2, centre.y - c.geometry.size() / 2};
}

bool isSeat(const std::optional<DuziSlotIndex>& a, DuziSlotIndex b) { return a && *a == b; }

// The start of every seat's cache key: the ring's group, look and scale, the same for all the seats of
// a frame and from frame to frame. It is written once while those three stay, not once a seat a frame
// (the group's name alone is thirty-six characters of hex). Kept per thread.
struct SeatKeyPrefixInput {
    Uuid group{};
    std::string lookKey{};
    double scale = 0;
    friend bool operator==(const SeatKeyPrefixInput&, const SeatKeyPrefixInput&) = default;
};

const std::string& seatKeyPrefix(const Uuid& group, const std::string& lookKey, double scale)
{
    // A scale that is not a number never equals itself: its prefix is written again each time.
    thread_local KeptMemo<SeatKeyPrefixInput, std::string> kept("seat key prefixes", 4);
    return kept.get(SeatKeyPrefixInput{group, lookKey, scale},
                    [&] { return "seat|" + group.toString() + '|' + lookKey + '|' + shortNumber(scale) + '|'; });
}

// A moon travels a little way round its orbit on every tick. Its pictures are drawn about a point
// less than a point from the ring's centre, that point's fraction in quarter points, and moved to the
// moon by whole points: each moon then meets the same sixteen pictures over and over instead of a new
// one every tick. The quarter point it may stray from its orbit does not show at a moon's speed.
struct SolarisMoonPlacement {
    Vec2 whole{};
    Vec2 local{};
    std::string phase{}; // the fraction, for the pictures' keys
};

SolarisMoonPlacement solarisMoonPlacement(DuziPoint point)
{
    constexpr double steps = 4;
    SolarisMoonPlacement placed;
    const auto split = [&](double at, double& whole, double& local) {
        const double snapped = std::round(at * steps) / steps;
        if (!(std::abs(snapped) < 1e9)) {
            local = at;
            return;
        }
        whole = std::floor(snapped);
        local = snapped - whole;
        placed.phase += std::to_string(static_cast<int>(local * steps));
    };
    split(point.x, placed.whole.x, placed.local.x);
    split(point.y, placed.whole.y, placed.local.y);
    return placed;
}

// The band of a moon drawn at `at` (from the ring's centre).
DuziSeatBand moonBand(Vec2 at)
{
    const double radius = std::hypot(at.x, at.y);
    const double degrees = std::atan2(at.y, at.x) * 180 / std::numbers::pi;
    return {degrees, degrees, radius, radius};
}

} // namespace

bool DuziSeatLayers::seatsHidden(const DuziViewContext& c)
{
    const DuziDesignProfile& p = c.profile();
    return away(c) && c.motionOn() && c.tuningOn() && p.signature == DuziSignature::none && !p.guideTrace;
}

std::optional<Layer> DuziSeatLayers::plate(const DuziViewContext& c)
{
    if (c.design() != DuziThemeKind::solaris || DuziPlate::kind(c) != DuziPlate::Kind::plateLayer) return DuziPlate::plate(c);
    // A disc under each moon where its seat draws it. The discs move with the moons on every tick, so
    // each is filled straight into the frame: one picture of them all would be made again each time.
    const double f = c.geometry.frameSize();
    GroupLayer discs;
    for (int layer = 0; layer < static_cast<int>(c.view.group.layers.size()); ++layer) {
        const int n = countOf(c, layer);
        for (int slot = 0; slot < n; ++slot) {
            const DuziPoint orbit = DuziGeometry::point(c.geometry.seatPolar(layer, slot, n, false));
            const SolarisMoonPlacement placed = solarisMoonPlacement(orbit);
            const Vec2 at{placed.whole.x + placed.local.x, placed.whole.y + placed.local.y};
            const DuziSlotShape shape = DuziViewPlacement::seatOutline(c, slot, moonBand(at));
            if (auto disc = DuziPlate::plateDrawing(c, c.pieces().path(shape, {0, 0, f, f}), true)) discs.children.push_back(std::move(disc->layer));
        }
    }
    if (discs.children.empty()) return std::nullopt;
    return Layer(std::move(discs));
}

Path DuziSeatLayers::backingShape(const DuziViewContext& c) { return DuziPlate::backingShape(c); }

Layer DuziSeatLayers::seatCutOutMask(const DuziViewContext& c) { return DuziPlate::seatCutOutMask(c); }

Layer DuziSeatLayers::seatsLayer(const DuziViewContext& c, bool framed)
{
    const DuziGeometry& g = c.geometry;
    const double f = g.frameSize();
    const Vec2 centre = c.centre();
    GroupLayer group;
    if (framed) group.children.push_back(filled(Path::circle(centre, g.centerRadius + g.centerGap + 1), white(1)));
    bool animating = false;
    for (int layer = 0; layer < static_cast<int>(c.view.group.layers.size()); ++layer) {
        const int n = countOf(c, layer);
        for (int slot = 0; slot < n; ++slot) {
            DuziSeatBand band = DuziViewPlacement::seatBand(c, layer, slot, n);
            if (layer > 0) band.innerRadius = g.outerRadius(layer - 1);
            band.outerRadius += 0.5;
            band.startAngle -= 0.2;
            band.endAngle += 0.2;
            const DuziSlotShape shape = DuziViewPlacement::seatOutline(c, slot, band);
            const DuziSeatArrivalOpacity o = arrivalOpacity(c, layer, slot, n, c.profile().hiddenOpacity);
            const double opacity = arrivalLevel(c, "silhouette|" + seatName(layer, slot), o,
                                                phaseAnimation(c, layer, slot, n), animating);
            group.children.push_back(faded(filled(c.pieces().path(shape, {0, 0, f, f}), white(1)), opacity));
        }
    }
    return group;
}

// Built for every seat on every frame: plain appends, not a stream (a stream's locale set-up costs
// more than the text it makes).
std::string DuziSeatLayers::seatName(int layer, int slot) { return std::to_string(layer) + '.' + std::to_string(slot); }

double DuziSeatLayers::signatureReach(const DuziSeatBand& band, DuziPoint point)
{
    double reach = 0;
    for (const double r : {band.innerRadius, band.outerRadius})
        for (const double a : {band.startAngle, band.endAngle}) {
            const double radians = a * std::numbers::pi / 180;
            reach = std::max(reach, std::hypot(r * std::cos(radians) - point.x, r * std::sin(radians) - point.y));
        }
    return std::isfinite(reach) ? reach : 0;
}

DuziWedgeView DuziSeatLayers::wedge(const DuziViewContext& c, int layer, int slot, const DuziAction& action,
                                    double bloomRadius, Rgba bloomColour)
{
    const DuziGeometry& g = c.geometry;
    const DuziViewLook& look = c.look;
    const int count = countOf(c, layer);
    const DuziSlotIndex index{layer, slot};
    DuziWedgeView w;
    w.action = action;
    w.appearance = look.appearance;
    w.title = displayTitle(action, c.view.config);
    w.side = g.size();
    w.isOnGlass = !(look.usesLiquidGlass() && look.edgeDesign() == DuziThemeKind::original);
    w.isPreview = c.view.isPreview;
    w.bloomRadius = bloomRadius;
    w.bloomColour = bloomColour;
    w.shape = DuziViewPlacement::seatOutline(c, slot, DuziViewPlacement::seatBand(c, layer, slot, count));
    w.theme = look.edgeDesign();
    w.paint = look.darkChromeConsoleOrDialGlass() ? look.darkGlassPaint(c.pieces()) : look.paint;
    const DuziPoint point = DuziGeometry::point(g.seatPolar(layer, slot, count, false));
    // A Solaris moon is drawn where its orbit puts it now, so its light sits on the moon.
    w.iconOffset = g.isSolaris ? Vec2{point.x, point.y}
                               : Vec2{point.x, point.y - DuziViewPlacement::slotLabelSize(look) * g.scale};
    w.scale = g.scale;
    w.isHovered = isSeat(look.hovered, index) || isSeat(c.state.previewHover, index) || isSeat(c.state.dragTarget, index) ||
                  (c.view.isPreview && isSeat(c.view.selected, index));
    w.isSelected = isSeat(c.view.selected, index);
    w.isDragging = isSeat(c.state.dragging, index);
    if (c.motionOn()) {
        w.hoverAnimation = c.motion.highlight();
        w.liftAnimation = c.motion.iconLift();
        w.lifts = c.motion.iconLifts();
    }
    w.spotOnly = look.design() == DuziThemeKind::ceramic;
    w.unzipShift = DuziViewHandlers::haloLiquidMotion(c) ? DuziViewPlacement::seatArrivalPose(c, layer, slot, count, true).rotation : 0;
    w.whiteArcPlain = look.lightObsidianOrHaloGlass();
    w.darkInk = look.lightPlainGlass() || look.lightFrostGlass();
    w.reportAs(index, c.view.onHover, c.view.onActivate);
    w.haloHoverConcept = DuziHaloHoverConcept::read(c.state.services().defaults);
    w.identity = "seat|" + seatName(layer, slot);
    w.cacheKey = seatKeyPrefix(c.view.group.id, look.lookKey(), g.scale) + seatName(layer, slot) + '|' + (w.paint.isDark ? "dark" : "light") +
                 '|' + std::to_string(static_cast<int>(look.appearance.hoverLook)) + '|' + std::to_string(w.haloHoverConcept);
    return w;
}

LayerTree DuziSeatLayers::hoverStepTree(const DuziViewContext& c)
{
    LayerTree steps;
    steps.size = {c.geometry.frameSize(), c.geometry.frameSize()};
    steps.layers.push_back(hoverStepPictures(c));
    return steps;
}

Layer DuziSeatLayers::hoverStepPictures(const DuziViewContext& c)
{
    GroupLayer placed;
    placed.transform = AffineTransform::translation(ringOrigin(c).x, ringOrigin(c).y);
    DuziDesignFrame seatDesignFrame = c.frame;
    const Vec2 seatOrigin = ringOrigin(c);
    seatDesignFrame.environment.backdropOrigin = {c.frame.environment.backdropOrigin.x - seatOrigin.x,
                                                  c.frame.environment.backdropOrigin.y - seatOrigin.y};
    for (int layer = 0; layer < static_cast<int>(c.view.group.layers.size()); ++layer) {
        const auto& slots = c.view.group.layers[static_cast<std::size_t>(layer)].slots;
        for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) {
            DuziWedgeView w = wedge(c, layer, slot, slots[static_cast<std::size_t>(slot)], 0, glowColour(c));
            if (!w.originalGlow()) return Layer{};
            for (int step = 0; step <= DuziSeatHoverSteps::steps; ++step) {
                // The glow and the rim held at the step's levels, still moving (towards lit from rest,
                // else towards rest), so the seat draws the kept picture it shows there during a hover.
                w.isHovered = step == 0;
                const double glow = static_cast<double>(step) / DuziSeatHoverSteps::steps;
                const double towards = w.isHovered ? 1 : 0;
                const Transaction slow = Transaction::animated(Animation::linear(1e6));
                DuziLevelMap levels;
                levels.emplace(DuziSeatHoverSteps::glowLevelKey(w), Animated<double>(glow)).first->second.set(towards, c.t, slow);
                levels.emplace(DuziSeatHoverSteps::rimLevelKey(w), Animated<double>(DuziSeatHoverSteps::rimLevel(glow)))
                    .first->second.set(DuziSeatHoverSteps::rimLevel(towards), c.t, slow);
                DuziSeatFrame frame{c.pieces(), seatDesignFrame, levels, c.t};
                placed.children.push_back(w.body(frame));
            }
        }
    }
    return placed;
}

DuziDesignDrawing DuziSeatLayers::duziSeat(const DuziViewContext& c, int layer, int slot, const DuziAction& action, bool,
                                           double hoverGlowRadius, Rgba glowColour, DuziThemeKind)
{
    const DuziGeometry& g = c.geometry;
    const DuziDesignProfile& p = c.profile();
    const DuziDesignTuning tuning = c.motion.tuning();
    const int count = countOf(c, layer);
    const double size = g.size();
    DuziWedgeView w = wedge(c, layer, slot, action, hoverGlowRadius, glowColour);
    const bool moves = c.motionOn() && tuning.isOn;
    const bool solaris = c.design() == DuziThemeKind::solaris;
    const double sigT = DuziViewStaging::currentSigT(c);
    const double sigC = DuziViewStaging::currentSigC(c);
    const DuziPoint point = DuziGeometry::point(g.seatPolar(layer, slot, count, false));
    // A moon's pictures are drawn about `drawnAt` and moved to its orbit by `moonShift`.
    const SolarisMoonPlacement moonPlace = solaris ? solarisMoonPlacement(point) : SolarisMoonPlacement{{}, {point.x, point.y}, {}};
    const Vec2 drawnAt = moonPlace.local;
    if (solaris) {
        w.shape = DuziViewPlacement::seatOutline(c, slot, moonBand(drawnAt));
        w.iconOffset = drawnAt;
        w.cacheKey += "|@" + moonPlace.phase;
    }
    const Vec2 unitPoint = size > 0 ? Vec2{point.x / size + 0.5, point.y / size + 0.5} : Vec2{0.5, 0.5};
    const DuziSeatBand band = DuziViewPlacement::seatBand(c, layer, slot, count);

    // Seats draw in the ring's square: their glass finds the picture behind the view from there.
    DuziDesignFrame seatDesignFrame = c.frame;
    const Vec2 seatOrigin = ringOrigin(c);
    seatDesignFrame.environment.backdropOrigin = {c.frame.environment.backdropOrigin.x - seatOrigin.x,
                                                  c.frame.environment.backdropOrigin.y - seatOrigin.y};
    DuziSeatFrame frame{c.pieces(), seatDesignFrame, c.state.levels, c.t};
    // While an opening effect moves the seat, its body stays as it was: kept from the frame before.
    DuziSeatBodyMemory& bodies = c.state.designStore().entry<DuziSeatBodyMemory>(duziSeatBodyMemoryName);
    DuziDesignDrawing drawing{bodies.body(w, frame), frame.animating, std::nullopt};
    // A seat easing under the original glow's grid shrink keeps that picture once it shows it again in a
    // later pass (see DuziRingShrinkMemory).
    if (w.originalGlow()) {
        DuziRingShrinkMemory& memory = c.state.designStore().entry<DuziRingShrinkMemory>("ring|shrunkSteps");
        const DuziRingShrinkMemory::Pass pass = memory.pass(w.identity, w.isHovered, drawing.animating);
        if (Layer* shrunk = DuziSeatHoverSteps::ringShrunk(drawing.layer)) {
            std::string key = DuziSeatHoverSteps::ringShrunkKey(*shrunk);
            if (!key.empty() && memory.keeps(key, pass)) DuziSeatHoverSteps::keepRingShrunk(*shrunk, std::move(key));
        }
    }

    // The Solaris seat's white ring, or its gilded ring and sunlit face.
    if (solaris) {
        const bool glass = c.look.usesLiquidGlass();
        const double r = 15.75 * g.scale; // the moon's radius
        const Vec2 moon{size / 2 + drawnAt.x, size / 2 + drawnAt.y};
        GroupLayer extras;
        GroupLayer under; // the lit moon's wake along its orbit
        // The moon's ring is kept as a picture under the seat's key: it is redrawn whenever a neighbour's
        // light changes round it, and a gilded ring's angular gradient is dear to fill again.
        GroupLayer ring;
        ring.key = w.cacheKey + "|solaris.ring";
        if (!glass && !c.look.appearance.solarisGilded) {
            const double level = c.paint().isDark ? 0.84 : 0.24;
            ring.children.push_back(stroked(Path::circle(moon, r - g.scale), grey(level), 2 * g.scale));
        }
        const bool gilded = c.look.appearance.solarisGilded && !glass;
        if (gilded) {
            const Rgba light = colourFromHex(c.look.appearance.solarisLight);
            AngularGradient gradient{{{0, alpha(light, 0.95)}, {0.14, alpha(light, 0.55)}, {0.4, white(0.14)}, {0.5, white(0.1)},
                                      {0.6, white(0.14)}, {0.86, alpha(light, 0.55)}, {1, alpha(light, 0.95)}},
                                     moon, 0, 2 * std::numbers::pi};
            ring.children.push_back(stroked(Path::circle(moon, r - 0.55 * g.scale), gradient, 1.1 * g.scale));
        }
        if (!ring.children.empty()) extras.children.push_back(std::move(ring));
        if (c.look.appearance.hoverLook == DuziHoverLook::glow) {
            SolarisSunlitFace face;
            face.radius = r;
            face.scale = g.scale;
            const bool own = c.look.appearance.glowColour == DuziGlowColour::slot || c.look.appearance.glowColour == DuziGlowColour::blue;
            face.colour = own ? DuziGlowPalette::solarisGlowAmber() : DuziSeatLayers::glowColour(c);
            face.strength = c.look.hoverGlossLevels().first;
            const DuziSlotIndex index{layer, slot};
            face.lit = isSeat(c.look.hovered, index) || isSeat(c.state.previewHover, index) ||
                       (c.view.isPreview && isSeat(c.view.selected, index));
            face.orbit = g.innerRadius(layer) + (SolarisLayout::place(slot, count).track + 0.5) * SolarisLayout::trackPitch * g.scale;
            face.sunRadius = 0.75 * g.centerRadius;
            face.identity = w.identity;
            // The face and the wake are drawn with the sun on their +x side: turned towards the centre.
            // The face turns its own parts (its rings are circles and stay as they are).
            const double towardsSun = std::atan2(point.y, point.x) + std::numbers::pi;
            face.facing = towardsSun;
            DuziDesignDrawing lit = c.pieces().draw(face, c.frame);
            drawing.animating = drawing.animating || lit.animating;
            extras.children.push_back(moved(std::move(lit.layer), {moon.x - r, moon.y - r}));
            SolarisOrbitTrail trail{*face.orbit, r, g.scale, face.colour, face.strength, face.lit, w.identity};
            DuziDesignDrawing wake = c.pieces().draw(trail, c.frame);
            drawing.animating = drawing.animating || wake.animating;
            if (!(wake.layer == Layer{})) {
                const double canvas = 2 * trail.orbit + 80 * g.scale;
                GroupLayer placed;
                placed.transform = AffineTransform::rotationAbout(moon, towardsSun);
                placed.children.push_back(moved(std::move(wake.layer), {moon.x - canvas / 2, moon.y - canvas / 2}));
                under.children.push_back(std::move(placed));
            }
        }
        if (!under.children.empty()) drawing.layer = stack({Layer(std::move(under)), std::move(drawing.layer)});
        if (!extras.children.empty()) drawing.layer = stack({std::move(drawing.layer), Layer(std::move(extras))});
    }

    // Its pixels change with hover, selection, drag and look; the arrival only composites it.
    const std::string seatKey =
        w.cacheKey + '|' + std::to_string(w.isHovered) + std::to_string(w.isSelected) + std::to_string(w.isDragging);
    const bool signed_ = moves && p.signature != DuziSignature::none && !solaris;
    // While a hover look moves, the seat is not one raster: its surface stays cached on its own and
    // only the moving looks are drawn, instead of the whole seat being rasterised again every frame.
    const bool settled = !drawing.animating;
    if (signed_ && settled) {
        // The signature scales, fades and lights the seat every frame: the seat keeps its raster under
        // its key (the lamp stays outside it), and the signature only composites it differently.
        GroupLayer kept;
        kept.key = seatKey;
        kept.children.push_back(std::move(drawing.layer));
        drawing.layer = std::move(kept);
    }
    // The console's boot lamp over the seat, while it is lit: its outline is made only then.
    if (moves && p.signature == DuziSignature::boot && !solaris && DuziSignatureFrame::bootLampLit(false, layer, slot, sigT, sigC)) {
        DuziBootLamp lamp;
        lamp.t = sigT;
        lamp.c = sigC;
        lamp.fan = false;
        lamp.layer = layer;
        lamp.index = slot;
        lamp.count = count;
        lamp.shape = w.outline(c.pieces());
        lamp.from = band.startAngle;
        lamp.to = band.endAngle;
        lamp.radius = band.outerRadius - 0.75 * g.scale;
        lamp.light = colourFromHex(c.look.appearance.consoleLight);
        lamp.scale = g.scale;
        lamp.lineWidth = 1.5 * g.scale;
        lamp.inset = band.outerRadius > 0 ? 2.15 * g.scale / band.outerRadius * 180 / std::numbers::pi : 0;
        lamp.side = size;
        DuziDesignDrawing overlay = c.pieces().draw(lamp, c.frame);
        drawing.animating = drawing.animating || overlay.animating;
        drawing.layer = stack({std::move(drawing.layer), std::move(overlay.layer)});
    }
    // The signature acting on this seat.
    if (moves && p.signature != DuziSignature::none && !solaris) {
        DuziSignatureSeat signature;
        signature.t = sigT;
        signature.c = sigC;
        signature.kind = p.signature;
        signature.radius = size > 0 ? g.iconRadius(layer) / (size / 2) : 0;
        double angle = count > 0 ? slot * 360.0 / count : 0;
        if (count > 0 && g.staggersLayers && layer % 2 == 1) angle += 180.0 / count;
        signature.angle = angle;
        signature.layer = layer;
        signature.index = slot;
        signature.anchor = unitPoint;
        signature.plain = c.look.plainGlassCase();
        signature.side = size;
        signature.reach = signatureReach(band, point);
        drawing = c.pieces().apply(signature, std::move(drawing), c.frame);
    }

    // Arrival: opacity, pose, and the guide trace's swell.
    bool animating = drawing.animating;
    const bool liquidMotion = DuziViewHandlers::haloLiquidMotion(c);
    const std::string id = seatName(layer, slot);
    const std::optional<Animation> phase = phaseAnimation(c, layer, slot, count);
    const DuziSeatArrivalOpacity o = arrivalOpacity(c, layer, slot, count, liquidMotion ? 1 : p.hiddenOpacity);
    double opacity = arrivalLevel(c, "arrival|" + id, o, phase, animating);
    const DuziPose target = liquidMotion ? DuziPose::shown() : DuziViewPlacement::seatArrivalPose(c, layer, slot, count, true);
    auto [entry, made] = c.state.seatPoses.try_emplace(id, Animated<DuziPose>(target));
    const double since = c.state.phaseChange ? c.state.phaseChange->at : c.t;
    const DuziPose pose = followPose(entry->second, target, since, phase ? Transaction::animated(*phase) : Transaction::immediate(), c.t);
    animating = animating || entry->second.isAnimating(c.t);
    const Vec2 centre{size / 2, size / 2};
    const Vec2 anchor = c.design() == DuziThemeKind::obsidian ? Vec2{unitPoint.x * size, unitPoint.y * size} : centre;
    AffineTransform transform = AffineTransform::translation(moonPlace.whole.x, moonPlace.whole.y).then(poseTransform(pose, anchor, centre));

    DuziTraceSeatRun trace;
    trace.active = moves && p.guideTrace;
    trace.shown = DuziViewStaging::arrivalPhase(c) == DuziArrivalPhase::shown;
    trace.fraction = (slot + (layer % 2 == 1 ? 0.5 : 0)) / std::max(count, 1);
    trace.glyph = false;
    trace.anchor = {unitPoint.x, unitPoint.y};
    trace.length = p.guideDuration * tuning.length;
    trace.wait = p.layerDelay * layer * tuning.stagger;
    if (trace.active) {
        DuziSeatFrame traceFrame{c.pieces(), c.frame, c.state.levels, c.t};
        const double progress = traceFrame.level("trace|" + id, trace.shown ? 1 : 0, trace.animation());
        animating = animating || traceFrame.animating;
        const DuziTraceSeat::Look swell = DuziTraceSeat{progress, trace.fraction, false, trace.anchor}.look();
        transform = AffineTransform::scalingAbout(anchor, swell.scale).then(transform);
        opacity *= swell.opacity;
    }

    GroupLayer seat;
    seat.children.push_back(std::move(drawing.layer));
    // Its pixels change with hover, selection, drag and look; the arrival only composites it.
    // The arrival moves only the seat's transform and opacity, which the cache leaves out: the seat is
    // rasterised again only when what it draws changes.
    if (!signed_ && settled) seat.key = seatKey;
    seat.transform = transform;
    seat.opacity = unit(opacity * std::clamp(pose.opacity, 0.0, 1.0));

    // The trace signature's line over the seat.
    GroupLayer placed;
    placed.transform = AffineTransform::translation(ringOrigin(c).x, ringOrigin(c).y);
    placed.children.push_back(std::move(seat));
    // Its outline is made only while the line shows.
    if (moves && p.signature == DuziSignature::trace && !solaris && DuziSignatureFrame::ringTraceShows(sigT, sigC)) {
        DuziTraceLine line{sigT, sigC, w.outline(c.pieces()), g.scale, unitPoint, size};
        DuziDesignDrawing overlay = c.pieces().draw(line, c.frame);
        animating = animating || overlay.animating;
        placed.children.push_back(std::move(overlay.layer));
    }
    return DuziDesignDrawing{Layer(std::move(placed)), animating, std::nullopt};
}

Rgba DuziSeatLayers::glowColour(const DuziViewContext& c) { return DuziGlowPalette::glowColour(c.look.appearance, c.paint().isDark); }

std::vector<DuziAccessibleElement> DuziSeatLayers::seatElements(const DuziViewContext& c)
{
    std::vector<DuziAccessibleElement> elements;
    const Vec2 origin = ringOrigin(c);
    DuziKeptSeatOutlines& outlines = c.state.designStore().entry<DuziKeptSeatOutlines>(duziKeptSeatOutlinesName);
    for (int layer = 0; layer < static_cast<int>(c.view.group.layers.size()); ++layer) {
        const auto& slots = c.view.group.layers[static_cast<std::size_t>(layer)].slots;
        const int count = static_cast<int>(slots.size());
        // Only what an element shows: the seat's title, outline and activation, without the rest of a
        // seat view (this runs every frame).
        const double side = c.geometry.size();
        for (int slot = 0; slot < count; ++slot) {
            DuziAccessibleElement element;
            element.role = DuziAccessibleElement::Role::button;
            element.label = displayTitle(slots[static_cast<std::size_t>(slot)], c.view.config);
            if (side > 0) {
                const DuziSlotShape shape = DuziViewPlacement::seatOutline(c, slot, DuziViewPlacement::seatBand(c, layer, slot, count));
                // The seat's body keeps the same outline under its own name (see DuziWedgeView::body).
                const Box b = outlines.bounds(c.pieces(), "seat|" + seatName(layer, slot), shape, {0, 0, side, side});
                element.frame = {b.x + origin.x, b.y + origin.y, b.width, b.height};
            } else {
                element.frame = {origin.x, origin.y, 0, 0};
            }
            if (c.view.onActivate)
                element.action = [activate = c.view.onActivate, index = DuziSlotIndex{layer, slot}] { activate(index); };
            elements.push_back(std::move(element));
        }
    }
    return elements;
}

} // namespace vorn
