#include "duzi/view/DuziViewBody.h"

#include "duzi/view/DuziSeatLayers.h"

#include "base/HexColour.h"
#include "duzi/panel/DuziArrivalFx.h"
#include "duzi/view/DuziBackdrop.h"
#include "model/DuziBrand.h"
#include "duzi/view/DuziCoreStack.h"
#include "duzi/view/DuziEdgeFade.h"
#include "duzi/view/DuziFanLayers.h"
#include "duzi/view/DuziHaloLights.h"
#include "duzi/view/DuziHubGlyphLayers.h"
#include "duzi/view/DuziPoseAnimation.h"
#include "duzi/view/DuziPreviewEditing.h"
#include "duzi/view/DuziRedrawSchedule.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziViewHandlers.h"
#include "duzi/view/DuziViewStaging.h"

#include <algorithm>
#include <utility>

namespace vorn {

namespace {

struct Stack {
    std::vector<Layer> layers;
    std::vector<std::string> names;
    bool animating = false;

    void add(std::optional<Layer> layer, const char* name)
    {
        if (!layer) return;
        layers.push_back(std::move(*layer));
        names.emplace_back(name);
    }
    void add(DuziDesignDrawing drawing, const char* name)
    {
        layers.push_back(std::move(drawing.layer));
        names.emplace_back(name);
        animating = animating || drawing.animating;
    }
};

bool isLabelledDesign(DuziThemeKind d)
{
    return d == DuziThemeKind::original || d == DuziThemeKind::chrome || d == DuziThemeKind::ceramic ||
           d == DuziThemeKind::console || d == DuziThemeKind::dial;
}

} // namespace

bool DuziViewBody::haloQuietEdges(const DuziViewContext& c)
{
    return c.design() == DuziThemeKind::halo && c.look.appearance.liquidGlass && !c.look.appearance.trueLiquidGlass;
}

double DuziViewBody::lightBackdropStrength(const DuziViewContext& c)
{
    if (c.view.isPreview || !c.look.appearance.trueLiquidGlass) return 0;
    return c.state.lightBackdrop ? 1.0 : 0.3;
}

namespace {

// Whether an opening that began at `at` still moves at `t`: its seats' staggered arrivals, and the
// longest motion one of them runs (a spring's response is half as long again as its curve).
bool openingUnderWay(const DuziViewContext& c, double at, double t)
{
    const double span = c.motion.arrivalSpan(static_cast<int>(c.view.group.layers.size()), DuziViewStaging::largestLayerCount(c));
    return t - at < span + 1.5 * c.profile().openDuration * c.motion.tuning().length;
}

} // namespace

DuziViewFrame DuziViewBody::build(DuziViewState& state, double t, DuziDesignEnvironment environment)
{
    DuziViewFrame frame;
    if (!state.view()) return frame;
    // The opening moves each pose and level from the look a frame built before the ring appeared left
    // behind. When the turn that shows the ring comes before any such frame (a window that is mapped
    // slowly), a first build would meet every pose at rest and the opening would not move at all: the
    // hidden frame is built first, as it would have been (not drawn), so the opening runs from it. A
    // first frame that comes after the opening would have ended shows the ring at rest.
    if (!state.framesBuilt && state.hasAppeared && state.phaseChange && state.phaseChange->transaction.effectiveAnimation()
        && openingUnderWay(DuziViewContext::make(*state.view(), state, t, environment), state.phaseChange->at, t)) {
        const auto change = std::exchange(state.phaseChange, std::nullopt);
        state.hasAppeared = false;
        build(state, t, environment);
        state.hasAppeared = true;
        state.phaseChange = change;
    }
    state.framesBuilt = true;
    const DuziView& view = *state.view();
    state.designStore().beginFrame();
    state.pieceTicks().beginFrame();
    DuziViewContext c = DuziViewContext::make(view, state, t, environment);
    c.frame.environment.haloQuietEdges = haloQuietEdges(c);
    c.frame.environment.lightBackdrop = lightBackdropStrength(c);

    const DuziGeometry& g = c.geometry;
    const double side = g.frameSize();
    const Vec2 centre = c.centre();
    const DuziDesignProfile& p = c.profile();
    const bool moves = c.look.designMoves;
    const bool liquid = c.look.usesLiquidGlass();
    const double sigT = DuziViewStaging::currentSigT(c);
    const double sigC = DuziViewStaging::currentSigC(c);
    Stack stack;

    // 1. The ring body: core stack, edge fade, sonar reveal.
    {
        DuziCoreStack::Built core = DuziCoreStack::build(c);
        frame.core = core.present;
        GroupLayer body;
        body.children = std::move(core.layers);
        double fade = c.look.appearance.edgeFade;
        if (liquid) fade = 0;
        if (c.design() == DuziThemeKind::ceramic && c.look.appearance.palette != DuziPalette::metalV2) fade = 0;
        Layer faded = DuziEdgeFade{fade, g.radius()}.body(Layer(std::move(body)), centre);
        // A body whose pieces move by the clock (a pulse, a moving light) changes on every tick: kept as
        // one picture it would be drawn again whole each time, where left open only the moving piece's
        // own pixels are.
        const bool ticking = DuziRedrawSchedule::pieces(state.pieceTicks().soonest(), c.frame.environment).has_value();
        if (state.stillBody.keep(core.animating || ticking, view))
            if (GroupLayer* settled = std::get_if<GroupLayer>(&faded.node))
                settled->key = "ringBody|" + view.group.id.toString() + "|" + c.look.lookKey();
        DuziDesignDrawing drawing{std::move(faded), core.animating, std::nullopt};
        drawing = c.pieces().apply(DuziSonarReveal{sigT, sigC,
                                                   moves && p.signature == DuziSignature::sonar && !liquid &&
                                                       c.look.appearance.palette != DuziPalette::metalV2,
                                                   centre, side},
                                   std::move(drawing), c.frame);
        stack.add(std::move(drawing), "body");
    }
    // 2. Dial ticks.
    if (c.design() == DuziThemeKind::dial) stack.add(DuziFanLayers::dialTicks(c), "dialTicks");
    // 3. Signature overlay.
    if (moves && p.signature != DuziSignature::none && c.design() != DuziThemeKind::solaris) {
        DuziSignatureOverlay overlay;
        overlay.t = sigT;
        overlay.c = sigC;
        overlay.kind = p.signature;
        const double last = g.outerRadius(std::max(static_cast<int>(view.group.layers.size()) - 1, 0));
        overlay.radius = p.signature == DuziSignature::glint ? g.radius() : last;
        overlay.hub = g.centerRadius;
        overlay.scale = g.scale;
        overlay.side = g.size();
        overlay.tint = c.design() == DuziThemeKind::console ? colourFromHex(c.look.appearance.consoleLight)
                                                            : Rgba{0.59, 0.82, 1.0, 1};
        DuziDesignDrawing drawing = c.pieces().draw(overlay, c.frame);
        GroupLayer placed;
        placed.transform = AffineTransform::translation(centre.x - g.size() / 2, centre.y - g.size() / 2);
        placed.children.push_back(std::move(drawing.layer));
        drawing.layer = std::move(placed);
        stack.add(std::move(drawing), "signatureOverlay");
    }
    // 4. The open fan.
    if (view.isPreview) stack.add(DuziFanLayers::previewFans(c).value_or(Layer{}), "fan");
    else stack.add(DuziFanLayers::shownFanLayer(c), "fan");
    // 5–9. Hover glow, sunk rim light, halo echo and spill, preview highlight.
    if (auto aurora = DuziHaloLights::hubAurora(c)) stack.add(std::move(*aurora), "haloHubAurora");
    stack.add(DuziHubGlyphLayers::hoverGlowLayer(c), "hoverGlow");
    stack.add(DuziHubGlyphLayers::pointerGlow(c), "pointerGlow");
    stack.add(DuziHubGlyphLayers::sunkRimLight(c), "sunkRimLight");
    if (auto echo = DuziHaloLights::withArcs(c, DuziHubGlyphLayers::haloEcho(c), "echo")) stack.add(std::move(*echo), "haloEcho");
    if (auto spill = DuziHaloLights::withArcs(c, DuziHaloLights::spill(c), "spill")) stack.add(std::move(*spill), "haloSpill");
    stack.add(DuziHubGlyphLayers::selectedHighlight(c), "selectedHighlight");
    // 10. Console rail.
    stack.add(DuziFanLayers::consoleFanRail(c), "consoleFanRail");
    // 11. Seat glyphs, always.
    stack.add(DuziHubGlyphLayers::glyphLayer(c), "glyphs");
    // 12. Fan glyphs.
    stack.add(DuziFanLayers::shownFanGlyphs(c), "fanGlyphs");
    // 13. Dial marker.
    if (c.design() == DuziThemeKind::dial && moves && p.ratchetSteps >= 1)
        stack.add(DuziFanLayers::dialMarkerLayer(c).value_or(Layer{}), "dialMarker");
    // 14. Close glyph, always, with the signature centre.
    {
        DuziDesignDrawing glyph{DuziHubGlyphLayers::closeGlyph(c), false, std::nullopt};
        if (DuziViewStaging::hasCentreSignature(c))
            glyph = c.pieces().apply(DuziSignatureCentre{sigT, sigC, p.signature, centre}, std::move(glyph), c.frame);
        glyph.layer = DuziBackdrop::lightBackdropContrast(std::move(glyph.layer), c.frame.environment.lightBackdrop);
        stack.add(std::move(glyph), "closeGlyph");
    }
    // 15–17. Preview editing.
    stack.add(DuziPreviewEditing::seatRemoveButton(c), "removeButton");
    stack.add(DuziPreviewEditing::dragGhost(c), "dragGhost");
    stack.add(DuziPreviewEditing::dragRemoveBadge(c), "removeBadge");
    // 18. Slot labels.
    if (c.look.appearance.showsSlotLabels == true && isLabelledDesign(c.design()))
        stack.add(DuziHubGlyphLayers::slotLabels(c).value_or(Layer{}), "slotLabels");
    frame.stack = stack.names;

    // The frame around the stack, inside out.
    GroupLayer ring;
    ring.children = std::move(stack.layers);
    ring.opacity = std::clamp(c.look.appearance.opacity, 0.25, 1.0);
    GroupLayer framed;
    framed.children.push_back(std::move(ring));
    if (auto caption = DuziHubGlyphLayers::caption(c)) {
        frame.caption = DuziCaptionPlacement{caption->frame, caption->editable, caption->fontSize, caption->ink, caption->name};
        framed.children.push_back(std::move(caption->layer));
    }

    // The ring's pose, arrival effects and opacities.
    const DuziPose target = DuziViewStaging::duziPose(c);
    const Transaction transaction = state.phaseChange ? state.phaseChange->transaction : Transaction::immediate();
    const double since = state.phaseChange ? state.phaseChange->at : t;
    const DuziPose pose = followPose(state.ringPose, target, since, transaction, t);
    GroupLayer posed;
    posed.transform = poseTransform(pose, centre, centre);
    if (const auto fx = DuziArrivalFx{pose.blur, pose.flash}.effect()) {
        posed.blurRadius = fx->blurRadius;
        posed.brightness = fx->brightness;
    }
    posed.children.push_back(std::move(framed));
    GroupLayer faded;
    faded.opacity = DuziViewHandlers::haloLiquidMotion(c) ? 1 : std::clamp(pose.opacity, 0.0, 1.0);
    faded.children.push_back(std::move(posed));
    GroupLayer preview;
    preview.opacity = view.isPreview ? std::clamp(state.previewFade.value(t), 0.0, 1.0) : 1;
    preview.children.push_back(std::move(faded));

    frame.tree.size = {side, side};
    frame.tree.layers.push_back(std::move(preview));

    bool animating = stack.animating || state.ringPose.isAnimating(t) || state.sigT.isAnimating(t) ||
                     state.sigC.isAnimating(t) || state.fanT.isAnimating(t) || state.fanC.isAnimating(t) ||
                     state.previewFade.isAnimating(t);
    for (const auto& [id, seat] : state.seatPoses) animating = animating || seat.isAnimating(t);
    for (const auto& [role, level] : state.levels) animating = animating || level.isAnimating(t);
    const std::optional<double> own = DuziRedrawSchedule::own(c);
    frame.tree.tickInterval = DuziRedrawSchedule::soonest(own, state.pieceTicks().soonest(), c.frame.environment);
    frame.tree.animating = animating;
    // Settled but for pieces that move by the clock: the next ticks draw only those. Solaris orbits that
    // still move place every seat anew, so they are built whole; so is a body that stops ticking (it is
    // kept as one picture from its second still build on).
    state.tickBasis.reset();
    const bool piecesTick = DuziRedrawSchedule::pieces(state.pieceTicks().soonest(), c.frame.environment).has_value();
    if (!animating && piecesTick && !(g.isSolaris && own) && state.pieceTicks().locate(frame.tree))
        state.tickBasis = DuziViewState::TickBasis{environment.withoutClocks(), c.frame.environment, own};

    // Accessibility: the ring, and the hub that closes it.
    DuziAccessibleElement ringElement;
    ringElement.role = DuziAccessibleElement::Role::group;
    ringElement.label = DuziBrand::name + ", " + view.group.name;
    ringElement.frame = {0, 0, side, side};
    frame.elements.push_back(ringElement);
    DuziAccessibleElement hub;
    hub.role = DuziAccessibleElement::Role::button;
    hub.label = "Close the ring";
    const double h = DuziCoreStack::hubDiameter(c);
    hub.frame = Box::centred(centre, h, h);
    hub.action = view.onClose;
    frame.elements.push_back(std::move(hub));
    for (DuziAccessibleElement& seat : DuziSeatLayers::seatElements(c)) frame.elements.push_back(std::move(seat));

    if (frame.caption && frame.caption->editable) {
        DuziAccessibleElement name;
        name.role = DuziAccessibleElement::Role::button;
        name.label = DuziBrand::name + " name, " + view.group.name;
        name.frame = frame.caption->frame;
        frame.elements.push_back(std::move(name));
    }

    state.designStore().endFrame(t);
    return frame;
}

bool DuziViewBody::ticks(const DuziViewState& state, const DuziDesignEnvironment& environment, const LayerTree& tree)
{
    const std::optional<DuziViewState::TickBasis>& basis = state.tickBasis;
    return basis && !tree.animating && environment.withoutClocks() == basis->given;
}

std::vector<std::vector<std::size_t>> DuziViewBody::tickedPlaces(const DuziViewState& state)
{
    return state.pieceTicks().places();
}

bool DuziViewBody::tick(DuziViewState& state, double t, const DuziDesignEnvironment& environment, LayerTree& tree)
{
    if (!ticks(state, environment, tree)) return false;
    const std::optional<DuziViewState::TickBasis>& basis = state.tickBasis;
    DuziDesignEnvironment clocks = environment;
    clocks.time = t;
    tree.animating = state.pieceTicks().redraw(tree, clocks);
    tree.tickInterval = DuziRedrawSchedule::soonest(basis->own, state.pieceTicks().soonest(), basis->drawn);
    return true;
}

} // namespace vorn
