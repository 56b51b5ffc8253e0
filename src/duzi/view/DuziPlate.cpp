/*
 * Builds the plate beneath the seats for the current frame. kind() decides from the design, glass,
 * palette, motion and preview what the plate is made of, and plate() assembles it, for many kinds
 * through plateBody(), which switches on a style number. As the view is rebuilt on every frame,
 * still pictures get a key under which their raster is kept; the animating flags of the parts are
 * gathered to decide whether the whole plate may have one. Signature effects are applied outside
 * the keyed groups, so they can scale or fade a kept picture. dialTicks() stands apart and masks a
 * material with tick marks.
 */
#include "duzi/view/DuziPlate.h"

#include "base/ShortNumber.h"

#include "duzi/designs/DuziSignatureCurves.h"
#include "duzi/panel/DuziSeatArrivalOpacity.h"
#include "duzi/view/DuziKeptSeatOutlines.h"
#include "duzi/view/DuziObsidianGuides.h"
#include "duzi/view/DuziPoseAnimation.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziSeatStrokes.h"
#include "duzi/view/DuziSeatsUnion.h"
#include "duzi/view/DuziViewPlacement.h"
#include "duzi/view/DuziViewStaging.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vorn {

using namespace seatdraw;

namespace {

// Motion and tuning must both be on before a signature or a travelling seat plate is considered.
bool moves(const DuziViewContext& c) { return c.motionOn() && c.tuningOn(); }
// Reads as none while motion is off, even if the profile names a signature, so callers need no
// separate motion test.
DuziSignature signatureKind(const DuziViewContext& c) { return moves(c) ? c.profile().signature : DuziSignature::none; }
double plateRadius(const DuziViewContext& c) { return c.geometry.size() / 2; }

// A paint colour at opacity a + b × glass under liquid glass, whole otherwise.
Rgba o(const DuziViewContext& c, Rgba colour, double a, double b)
{
    // With a = 0.35, b = 0.55 and glass at 0.5 the opacity asked for is 0.625.
    if (!c.look.usesLiquidGlass()) return colour;
    return alpha(colour, a + b * c.look.appearance.glass);
}

// A layer index out of range counts as having no slots, so loops over it do nothing.
int countOf(const DuziViewContext& c, int layer)
{
    if (layer < 0 || layer >= static_cast<int>(c.view.group.layers.size())) return 0;
    return static_cast<int>(c.view.group.layers[static_cast<std::size_t>(layer)].slots.size());
}

// The outline is in the view's frame, a square of side f from the origin, not in the ring's
// smaller coordinates. The "plate|" prefix keeps this entry apart from outlines of the same seat
// stored under other names.
Path seatOutline(const DuziViewContext& c, int layer, int slot)
{
    const double f = c.geometry.frameSize();
    const int n = countOf(c, layer);
    // Kept from the frame before while the seat stays put: the plate is built again on every frame.
    return c.state.designStore()
        .entry<DuziKeptSeatOutlines>(duziKeptSeatOutlinesName)
        .outline(c.pieces(), "plate|" + DuziSeatLayers::seatName(layer, slot),
                 DuziViewPlacement::seatOutline(c, slot, DuziViewPlacement::seatBand(c, layer, slot, n)), {0, 0, f, f});
}

// A keyed group drawn as it was kept: no transform, fade or colour effect of its own.
bool composited(const GroupLayer& group)
{
    // Every condition is needed: any one of these effects makes the composited result differ from
    // the kept raster, and without a key there is no kept raster at all.
    return !group.key.empty() && group.transform.isIdentity() && group.opacity == 1 && !group.hasColourEffects() &&
           group.blendMode == BlendMode::normal;
}

// The modifier is applied even when it is not active; the flag tells the pieces whether the plate
// takes part. It does so for chrome with the trace signature, and for console with the boot
// signature unless the palette is metalV2.
DuziDesignDrawing withSignaturePlate(const DuziViewContext& c, DuziDesignDrawing drawing)
{
    const DuziSignature kind = signatureKind(c);
    const bool active = (c.design() == DuziThemeKind::chrome && kind == DuziSignature::trace) ||
                        (c.design() == DuziThemeKind::console && kind == DuziSignature::boot &&
                         c.look.appearance.palette != DuziPalette::metalV2);
    DuziSignaturePlate plate{DuziViewStaging::currentSigT(c), DuziViewStaging::currentSigC(c), kind, active};
    return c.pieces().apply(plate, std::move(drawing), c.frame);
}

// True when the dial's seats arrive without a signature on an instantly appearing profile; plate()
// then masks the plate with the seats, so it does not show ahead of them.
bool dialArrivalMask(const DuziViewContext& c)
{
    const DuziDesignProfile& p = c.profile();
    return c.design() == DuziThemeKind::dial && moves(c) && p.instantAppear && p.signature == DuziSignature::none;
}

Layer shadowLayer(const DuziViewContext& c)
{
    const DuziContactShadow shadow = DuziPlate::plateShadow(c);
    const Vec2 centre = c.centre();
    // The shadow is drawn in a square twice its radius wide from the origin, so it is moved by the
    // centre less the radius: a centre at 150 and a radius of 100 put its corner at 50.
    return moved(c.pieces().draw(shadow, c.frame).layer, {centre.x - shadow.radius, centre.y - shadow.radius});
}

} // namespace

// The square round the ring, in the view's frame. Gradients are laid out across it so that
// separate pieces share one run of colour.
Box DuziPlate::ringBox(const DuziViewContext& c)
{
    const double s = c.geometry.size();
    return Box::centred(c.centre(), s, s);
}

// Maps (0, 0) to the ring square's top left and (1, 1) to its bottom right. A 200 wide ring with
// its corner at (50, 50) takes (0.5, 0) to (150, 50). Nothing is clamped, so values beyond 0 to 1
// land outside the ring.
Vec2 DuziPlate::inRing(const DuziViewContext& c, Vec2 unit)
{
    const Box b = ringBox(c);
    return {b.x + unit.x * b.width, b.y + unit.y * b.height};
}

bool DuziPlate::glassyConsoleOrDial(const DuziViewContext& c)
{
    return (c.design() == DuziThemeKind::console || c.design() == DuziThemeKind::dial) && c.look.usesLiquidGlass();
}

// The first test that holds wins, so the order is part of the rule. Liquid glass is settled
// completely in the first block, and none of the later kinds can occur with it.
DuziPlate::Kind DuziPlate::kind(const DuziViewContext& c)
{
    const DuziThemeKind d = c.design();
    const DuziDesignProfile& p = c.profile();
    if (c.look.usesLiquidGlass()) {
        if (glassyConsoleOrDial(c)) return Kind::none;
        if (d == DuziThemeKind::ceramic) return Kind::ceramicGlass;
        if (d == DuziThemeKind::obsidian) return Kind::obsidianGlass;
        if (d == DuziThemeKind::original || d == DuziThemeKind::chrome) return Kind::shadowOnly;
        return Kind::none;
    }
    // Comes before the dark glass test, so an original or console plate with a signature is built
    // from seat tiles even on dark glass; seatTiles() picks the dark glass paint itself.
    if ((d == DuziThemeKind::original || d == DuziThemeKind::console) && moves(c) && p.signature != DuziSignature::none &&
        c.look.appearance.palette != DuziPalette::metalV2)
        return Kind::signatureBackings;
    // Here the plates have to travel with their seats, so each seat gets its own. A preview skips
    // this and falls through to the tests for a single backing.
    if (!c.view.isPreview && d == DuziThemeKind::halo && c.look.darkObsidianOrHaloGlass() && moves(c) &&
        p.slotCollapse == DuziSlotCollapse::toTop)
        return Kind::haloSeatPlates;
    // Must precede the dial test, or a dial on dark glass would get the plain disc.
    if (c.look.darkChromeConsoleOrDialGlass()) return Kind::darkGlassBacking;
    if (d == DuziThemeKind::dial) return Kind::dialDisc;
    if (c.look.darkObsidianOrHaloGlass()) return Kind::darkAccentBacking;
    return Kind::plateLayer;
}

// Returns nothing when there is no plate to draw. Otherwise the order of the group's children is
// the order of painting, and the signature is added last, around the finished group.
std::optional<Layer> DuziPlate::plate(const DuziViewContext& c)
{
    const DuziGeometry& g = c.geometry;
    const Vec2 top{0.5, 0};
    const Vec2 bottom{0.5, 1};
    GroupLayer group;
    bool animating = false;
    bool signedPlate = false; // the signature fades the whole plate
    // Adds a drawing and remembers whether it moves. Layers pushed into the group directly count
    // as still.
    const auto take = [&](DuziDesignDrawing drawing) {
        animating = animating || drawing.animating;
        group.children.push_back(std::move(drawing.layer));
    };
    switch (kind(c)) {
    case Kind::none: return std::nullopt;
    case Kind::ceramicGlass: {
        const DuziAppearance& a = c.look.appearance;
        DuziLiquidPlate glass;
        // A preview shows a full disc of glass; the live view uses a band that leaves the middle
        // open.
        if (c.view.isPreview) {
            glass.shape = Path::circle(c.centre(), plateRadius(c));
        } else {
            glass.shape = c.pieces().path(DuziAnnulusShape{g.centerRadius, static_cast<int>(signatureKind(c)),
                                                           DuziViewStaging::currentSigT(c), DuziViewStaging::currentSigC(c)},
                                          ringBox(c));
            // Designs that do not draw the animated band get the plain ring it settles into.
            if (glass.shape.isEmpty()) glass.shape = Path::annulus(c.centre(), g.centerRadius, plateRadius(c));
        }
        glass.kind = a.trueLiquidGlass ? DuziGlassKind::liquid : DuziGlassKind::frost;
        glass.isDark = c.paint().isDark;
        glass.scale = g.scale;
        glass.glass = a.glass;
        glass.transparency = a.materialTransparency();
        glass.isPreview = c.view.isPreview;
        glass.drawsEdge = true;
        glass.edgeLens = true;
        take(c.pieces().draw(glass, c.frame));
        break;
    }
    case Kind::obsidianGlass:
        // Goes in first so that the shadow lies under the plate.
        group.children.push_back(shadowLayer(c));
        if (auto drawing = plateDrawing(c, Path::circle(c.centre(), plateRadius(c)), true)) take(std::move(*drawing));
        break;
    case Kind::shadowOnly: group.children.push_back(shadowLayer(c)); break;
    case Kind::signatureBackings:
        for (int layer = 0; layer < static_cast<int>(c.view.group.layers.size()); ++layer)
            for (Layer& tile : seatTiles(c, layer)) {
                // A tile the signature still scales or fades changes the plate's content every frame:
                // the plate is then composited from the tiles' own rasters instead of kept whole.
                const GroupLayer* kept = tile.group();
                // One tile that is not plainly composited is enough to leave the whole plate
                // without a key.
                if (!kept || !composited(*kept)) animating = true;
                group.children.push_back(std::move(tile));
            }
        break;
    case Kind::haloSeatPlates:
        for (int layer = 0; layer < static_cast<int>(c.view.group.layers.size()); ++layer)
            for (int slot = 0; slot < countOf(c, layer); ++slot) take(haloSeatPlate(c, layer, slot));
        break;
    case Kind::darkGlassBacking:
        take(plateBody(c, 0, c.look.darkGlassPaint(c.pieces()), backingShape(c), true, std::nullopt, top, bottom));
        signedPlate = true;
        break;
    case Kind::dialDisc: {
        const Box b = ringBox(c);
        // Runs from the face's top colour to its bottom colour down the ring's middle line. No
        // signature is applied to this kind.
        group.children.push_back(filled(Path::circle(c.centre(), plateRadius(c)),
                                        LinearGradient{{{0, c.paint().faceTop}, {1, c.paint().faceBottom}},
                                                       {b.x + b.width / 2, b.y}, {b.x + b.width / 2, b.y + b.height}}));
        break;
    }
    case Kind::darkAccentBacking:
        take(plateBody(c, 0, c.paint(), backingShape(c), true, std::nullopt, top, bottom));
        signedPlate = true;
        break;
    case Kind::plateLayer:
        if (auto drawing = plateDrawing(c, backingShape(c), true)) {
            take(std::move(*drawing));
            signedPlate = true;
        }
        break;
    }
    // The dial's plate shows only where its seats have arrived.
    const Kind k = kind(c);
    // Only these two kinds can be the dial's backing; with liquid glass it has no plate and
    // plate() has already returned.
    if (dialArrivalMask(c) && (k == Kind::darkGlassBacking || k == Kind::dialDisc)) {
        group.mask = std::make_shared<const Layer>(DuziSeatLayers::seatsLayer(c, false));
    }
    if (group.children.empty()) return std::nullopt;
    // Keyed so that a still plate is rasterised once; one that moves (seat pieces, guides tracing in)
    // is drawn afresh. A plate masked by its arriving seats is kept too: the mask is part of what the
    // cache compares, so it is drawn again only while the seats arrive, and not once a frame after.
    // Obsidian's guides retracted (before the ring arrives, while it leaves) are a passing look: kept,
    // it would take the place of the plate every opening shows.
    const bool guidesAway = c.design() == DuziThemeKind::obsidian && DuziObsidianGuides::progress(c) < 1;
    if (!animating && !guidesAway) {
        // The parts of the key separate plates that would otherwise share one kept picture: the
        // group, the look, the scale, the kind, light or dark, and masked or not. A new input that
        // changes a still plate's appearance has to be considered here too.
        group.key = "plate|" + c.view.group.id.toString() + '|' + c.look.lookKey() + '|' + shortNumber(g.scale) + '|' +
                    std::to_string(static_cast<int>(k)) + (c.paint().isDark ? "|dark" : "|light") + (group.mask ? "|masked" : "");
    }
    // Faded as it is composited: the kept plate is not drawn again while the signature fades it.
    if (signedPlate) return withSignaturePlate(c, DuziDesignDrawing{Layer(std::move(group)), false, std::nullopt}).layer;
    return Layer(std::move(group));
}

// Chooses the style number and the paint for plateBody(). Halo and dial have no choice of their
// own, so plateDrawing() gives nothing for them and haloSeatPlate() falls back to style 0 with the
// current paint.
std::optional<DuziPlate::Choice> DuziPlate::plateChoice(const DuziViewContext& c)
{
    const DuziThemeKind d = c.design();
    if (d == DuziThemeKind::halo || d == DuziThemeKind::dial) return std::nullopt;
    Choice choice;
    // Otherwise the design's enumerator value is the style number that plateBody() switches on, so
    // reordering DuziThemeKind would change which case draws which design.
    choice.style = c.look.darkObsidianOrHaloGlass() || c.look.darkChromeConsoleOrDialGlass() || d == DuziThemeKind::solaris
                       ? 0
                       : static_cast<int>(d);
    choice.paint = c.look.darkChromeConsoleOrDialGlass() || c.look.darkCeramicGlass() ? c.look.darkGlassPaint(c.pieces()) : c.paint();
    return choice;
}

std::optional<DuziDesignDrawing> DuziPlate::plateDrawing(const DuziViewContext& c, const Path& shape, bool isDuzi)
{
    const auto choice = plateChoice(c);
    if (!choice) return std::nullopt;
    return plateBody(c, choice->style, choice->paint, shape, isDuzi, std::nullopt, {0.5, 0}, {0.5, 1});
}

// Draws one plate body over `shape`. `start`, `end` and `fanBounds` are in the ring's unit
// coordinates and go through inRing(). The hub opening and the guides of the dark obsidian plate
// belong to the whole ring, so they need isDuzi and no fan bounds. The result has no key: the
// caller decides about keeping it and must pass on the animating flag.
DuziDesignDrawing DuziPlate::plateBody(const DuziViewContext& c, int style, const DuziPaint& paint, const Path& shape, bool isDuzi,
                                       std::optional<Box> fanBounds, Vec2 start, Vec2 end)
{
    const DuziGeometry& g = c.geometry;
    const DuziAppearance& a = c.look.appearance;
    const bool liquid = c.look.usesLiquidGlass();
    const bool metal = a.palette == DuziPalette::metalV2;
    const double R = plateRadius(c);
    const Vec2 from = inRing(c, start);
    const Vec2 to = inRing(c, end);
    GroupLayer group;
    bool animating = false;
    switch (style) {
    case 0:
        // This style has three forms: a light gradient that thins under glass, an opaque dark
        // gradient without liquid glass, and a glass veil for dark paint with it.
        if (!paint.isDark) {
            group.children.push_back(
                filled(shape, LinearGradient{{{0, o(c, paint.discTop, 0.35, 0.55)}, {1, o(c, paint.discBottom, 0.35, 0.55)}}, from, to}));
        } else if (!liquid) {
            group.children.push_back(filled(shape, LinearGradient{{{0, paint.discTop}, {1, paint.discBottom}}, from, to}));
        } else {
            DuziGlassChrome chrome;
            chrome.shape = shape;
            chrome.fill = DuziGlassChrome::FillKind::veil;
            chrome.lightBacking = 0.55;
            chrome.windowSafe = c.view.isPreview;
            DuziDesignDrawing drawing =
                c.pieces().apply(chrome, DuziDesignDrawing{filled(shape, black(0.04 + 0.34 * a.glass)), false, std::nullopt}, c.frame);
            // The black beneath the veil deepens with the glass setting: 0.04 + 0.34 × 0.5 = 0.21
            // at half. The pieces may animate the veil, so their flag is carried out.
            animating = drawing.animating;
            group.children.push_back(std::move(drawing.layer));
        }
        break;
    case 1: {
        GroupLayer fill;
        fill.children.push_back(
            filled(shape, LinearGradient{{{0, o(c, paint.discTop, 0.25, 0.75)}, {1, o(c, paint.discBottom, 0.25, 0.75)}}, from, to}));
        if (isDuzi && !fanBounds && !liquid) {
            // Keeps the plate everywhere but the hub's opening.
            Path hole = Path::rect({0, 0, g.frameSize(), g.frameSize()}).addCircle(c.centre(), g.innerRadius(0));
            // With the even-odd rule the circle inside the rectangle counts as outside, so the
            // mask covers everything except the hub.
            hole.fillRule = FillRule::evenOdd;
            fill.mask = std::make_shared<const Layer>(filled(hole, white(1)));
        }
        // The mask sits on the fill alone; the rim is stroked into the outer group and is not cut
        // by it.
        group.children.push_back(std::move(fill));
        if (!metal) group.children.push_back(stroked(shape, paint.rim, 0.75));
        break;
    }
    case 2: {
        // This fill is almost invisible; what shows in this style comes from the guides or bands
        // drawn over it.
        group.children.push_back(filled(shape, black(0.001)));
        if (!liquid) {
            DuziDesignDrawing arcs = DuziObsidianGuides::arcs(c);
            animating = animating || arcs.animating;
            group.children.push_back(std::move(arcs.layer));
        } else {
            DuziDesignDrawing bands = DuziObsidianGuides::liquidBands(c);
            animating = animating || bands.animating;
            group.children.push_back(std::move(bands.layer));
        }
        // The metal edges are added on top of whichever guides were drawn, and their movement also
        // keeps the plate from being keyed.
        if (metal) {
            DuziDesignDrawing edges = DuziObsidianGuides::metalEdges(c);
            animating = animating || edges.animating;
            group.children.push_back(std::move(edges.layer));
        }
        break;
    }
    case 3:
        if (c.look.lightCeramicGlass()) {
            // The light ceramic look uses fixed greys and leaves the paint's disc colours aside.
            group.children.push_back(filled(shape, RadialGradient{{{0, grey(0.975)}, {0.5, grey(0.92)}, {1, grey(0.8)}},
                                                                  inRing(c, {0.36, 0.28}), 0, 1.35 * R}));
            // Clear out to 0.7 of the radius, then darkening to 0.1 at the rim, which shades only
            // the outer part of the plate.
            group.children.push_back(filled(shape, RadialGradient{{{0, black(0)}, {0.7, black(0)}, {1, black(0.1)}}, c.centre(), 0, R}));
            group.children.push_back(stroked(shape, black(0.1), 0.8 * g.scale));
        } else {
            group.children.push_back(filled(shape, RadialGradient{{{0, o(c, paint.discTop, 0.35, 0.65)}, {1, o(c, paint.discBottom, 0.55, 0.45)}},
                                                                  inRing(c, {0.4, 0.24}), 0, 1.2 * R}));
            if (c.look.darkCeramicGlass()) {
                const Box b = ringBox(c);
                const auto down = [&](std::vector<GradientStop> stops) {
                    return LinearGradient{std::move(stops), {b.x + b.width / 2, b.y}, {b.x + b.width / 2, b.y + b.height}};
                };
                // The wide dark edge goes down first and the narrower light one over it, so dark
                // remains visible beside the light. At a scale of 2 they are 7 and 3 wide.
                group.children.push_back(clippedStroke(shape, down({{0, black(0.38)}, {1, black(0.14)}}), 3.5 * g.scale));
                group.children.push_back(
                    clippedStroke(shape, down(whiteStops({{0, 0.72}, {0.24, 0.26}, {0.56, 0.055}, {1, 0.26}})), 1.5 * g.scale));
            }
        }
        break;
    case 5: {
        Vec2 centre = inRing(c, {0.32, 0.2});
        double radius = 1.2 * R;
        if (fanBounds) {
            // The highlight keeps its relative place within the fan. Bounds at (0.5, 0), 0.5 wide
            // and 0.4 high, put it at (0.66, 0.08), and the radius shrinks from 1.2 R to 0.6 R.
            centre = inRing(c, {fanBounds->x + 0.32 * fanBounds->width, fanBounds->y + 0.2 * fanBounds->height});
            radius *= std::max(fanBounds->width, fanBounds->height);
        }
        group.children.push_back(
            filled(shape, RadialGradient{{{0, o(c, paint.discTop, 0.3, 0.7)}, {1, o(c, paint.discBottom, 0.5, 0.5)}}, centre, 0, radius}));
        if (!metal) group.children.push_back(stroked(shape, paint.rim, 1));
        break;
    }
    // A style number without a case draws no body, and the group stays empty unless guides are
    // added below.
    default: break;
    }
    // The dark obsidian plate's guides, only between the seats.
    if (c.look.darkObsidianOrHaloGlass() && c.design() == DuziThemeKind::obsidian && isDuzi && !fanBounds) {
        // On dark glass obsidian is drawn with style 0, whose case has no guides, so they are
        // added here and masked to leave the seats free.
        DuziDesignDrawing arcs = DuziObsidianGuides::arcs(c);
        animating = animating || arcs.animating;
        GroupLayer guides;
        guides.children.push_back(std::move(arcs.layer));
        GroupLayer cut;
        cut.compositingGroup = true;
        cut.children.push_back(seatCutOutMask(c));
        guides.mask = std::make_shared<const Layer>(Layer(std::move(cut)));
        group.children.push_back(std::move(guides));
    }
    return {Layer(std::move(group)), animating, std::nullopt};
}

// Reach and drop grow with the scale: at 2 they are 40 and 6. Chrome gets zero opacity, so a
// shadow layer still exists for it but shows nothing.
DuziContactShadow DuziPlate::plateShadow(const DuziViewContext& c)
{
    const DuziGeometry& g = c.geometry;
    const double opacity = c.design() == DuziThemeKind::chrome ? 0 : c.paint().isDark ? 0.1224 : 0.0576;
    return {plateRadius(c), 20 * g.scale, opacity, 3 * g.scale};
}

// The area the backing fills. On dark glass, chrome, console, dial, obsidian and halo follow the
// joined seat outlines; original and solaris do so on any glass, and the remaining cases use a
// circle.
Path DuziPlate::backingShape(const DuziViewContext& c)
{
    const double f = c.geometry.frameSize();
    const Path seats = DuziSeatsUnion{DuziSeatPlacement::allSeatShapes(c)}.path({0, 0, f, f}, c.pieces());
    const Path circle = Path::circle(c.centre(), plateRadius(c));
    // Stops at zero when the padding is wider than the plate, so the radius is never negative.
    const Path inset = Path::circle(c.centre(), std::max(plateRadius(c) - c.geometry.outerPadding, 0.0));
    switch (c.design()) {
    case DuziThemeKind::original:
    case DuziThemeKind::solaris: return seats;
    case DuziThemeKind::chrome:
    case DuziThemeKind::console: return c.look.darkChromeConsoleOrDialGlass() ? seats : inset;
    case DuziThemeKind::dial: return c.look.darkChromeConsoleOrDialGlass() ? seats : circle;
    case DuziThemeKind::obsidian:
    case DuziThemeKind::halo: return c.look.darkObsidianOrHaloGlass() ? seats : circle;
    case DuziThemeKind::ceramic: break;
    }
    return circle;
}

// A mask that is opaque over the whole frame except where seats lie. The white square must come
// before the cut, since the cut can only remove what has already been drawn.
Layer DuziPlate::seatCutOutMask(const DuziViewContext& c)
{
    const double f = c.geometry.frameSize();
    const Path seats = DuziSeatsUnion{DuziSeatPlacement::allSeatShapes(c)}.path({0, 0, f, f}, c.pieces());
    GroupLayer group;
    group.children.push_back(filled(Path::rect({0, 0, f, f}), white(1)));
    GroupLayer cut;
    // Destination-out erases what lies beneath by the coverage of the seats; their white colour
    // itself is not painted.
    cut.blendMode = BlendMode::destinationOut;
    cut.children.push_back(filled(seats, white(1)));
    group.children.push_back(std::move(cut));
    // Composited on its own, so the erasing reaches the white square and not whatever the mask's
    // surroundings have drawn.
    group.compositingGroup = true;
    // Kept as a picture: it is its own coverage when it cuts, instead of a frame-sized mask drawn again
    // on every frame of a sweep that grows beneath it.
    group.key = "seatCutOut|" + c.view.group.id.toString() + '|' + c.look.lookKey() + '|' + shortNumber(c.geometry.scale);
    return group;
}

// Returns one tile for each slot in the layer, in slot order, and an empty list for a layer that
// does not exist. A tile is a keyed fill, which the signature, if there is one, wraps from
// outside.
std::vector<Layer> DuziPlate::seatTiles(const DuziViewContext& c, int layer)
{
    const DuziGeometry& g = c.geometry;
    const int n = countOf(c, layer);
    const double size = g.size();
    const bool darkGlass = c.look.darkChromeConsoleOrDialGlass();
    const DuziPaint paint = darkGlass ? c.look.darkGlassPaint(c.pieces()) : c.paint();
    const Box b = ringBox(c);
    // What every tile's key shares, made once a frame rather than once a tile.
    const std::string prefix =
        "plateTile|" + c.view.group.id.toString() + '|' + c.look.lookKey() + '|' + shortNumber(g.scale) + '|' + std::to_string(layer) + '.';
    const char* const shade = paint.isDark ? "|dark" : "|light";
    std::vector<Layer> tiles;
    tiles.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int slot = 0; slot < n; ++slot) {
        const Path outline = seatOutline(c, layer, slot);
        // The gradient spans the whole ring and not the single seat, so the tiles together look
        // like parts of one plate. Console without dark glass has a radial highlight, the others a
        // gradient from top to bottom.
        Fill fill = c.design() == DuziThemeKind::console && !darkGlass
                        ? Fill(RadialGradient{{{0, paint.discTop}, {1, paint.discBottom}}, inRing(c, {0.32, 0.2}), 0, 1.2 * plateRadius(c)})
                        : Fill(LinearGradient{{{0, paint.discTop}, {1, paint.discBottom}},
                                              {b.x + b.width / 2, b.y}, {b.x + b.width / 2, b.y + b.height}});
        // Each tile keeps its own raster: the signature only scales and fades it as it is composited,
        // so an opening never fills the tiles again frame by frame.
        GroupLayer kept;
        kept.key = prefix + std::to_string(slot) + shade;
        kept.children.push_back(filled(outline, std::move(fill)));
        DuziDesignDrawing tile{Layer(std::move(kept)), false, std::nullopt};
        // Without a signature, or for solaris, the tile stays a plain keyed group; plate() then
        // sees it as composited and can keep the whole plate.
        if (moves(c) && c.profile().signature != DuziSignature::none && c.design() != DuziThemeKind::solaris) {
            DuziSignatureSeat signature;
            signature.t = DuziViewStaging::currentSigT(c);
            signature.c = DuziViewStaging::currentSigC(c);
            signature.kind = c.profile().signature;
            // The seat's distance from the centre as a share of the ring's radius, or 0 for a ring
            // without size.
            signature.radius = size > 0 ? g.iconRadius(layer) / (size / 2) : 0;
            // Degrees round the ring: with 8 slots, slot 3 is at 135. On a staggered ring the odd
            // layers are turned by half a step, here 22.5, which makes it 157.5.
            double angle = n > 0 ? slot * 360.0 / n : 0;
            if (n > 0 && g.staggersLayers && layer % 2 == 1) angle += 180.0 / n;
            signature.angle = angle;
            signature.layer = layer;
            signature.index = slot;
            const DuziPoint point = DuziGeometry::point(g.seatPolar(layer, slot, n, false));
            // The tile's outline is in the view's frame, not the ring's square.
            const double f = g.frameSize();
            // The point is measured from the centre and the anchor runs from 0 to 1 across the
            // frame: with a frame of 400, (100, -40) becomes (0.75, 0.4). An empty frame falls
            // back to the middle.
            signature.anchor = f > 0 ? Vec2{point.x / f + 0.5, point.y / f + 0.5} : Vec2{0.5, 0.5};
            signature.side = f;
            signature.plain = c.look.plainGlassCase();
            signature.reach = DuziSeatLayers::signatureReach(DuziViewPlacement::seatBand(c, layer, slot, n), point);
            // Applied round the keyed group, so the tile's raster is reused while the signature's
            // progress changes.
            tile = c.pieces().apply(signature, std::move(tile), c.frame);
        }
        tiles.push_back(std::move(tile.layer));
    }
    return tiles;
}

// Draws the plate of a single seat and moves it with that seat. Opacity and pose are looked up
// under the seat's name in the view state; this method only reads them.
DuziDesignDrawing DuziPlate::haloSeatPlate(const DuziViewContext& c, int layer, int slot)
{
    const int n = countOf(c, layer);
    const auto choice = plateChoice(c);
    const DuziPaint paint = choice ? choice->paint : c.paint();
    DuziDesignDrawing body = plateBody(c, choice ? choice->style : 0, paint, seatOutline(c, layer, slot), true, std::nullopt, {0.5, 0}, {0.5, 1});
    // It travels with its seat: the same opacity and pose, under the seat's own keys.
    const std::string id = DuziSeatLayers::seatName(layer, slot);
    GroupLayer piece;
    piece.children.push_back(std::move(body.layer));
    const auto arrival = c.state.levels.find("arrival|" + id);
    const auto pose = c.state.seatPoses.find(id);
    const Vec2 centre = c.centre();
    // An arrival level, once there is one, decides the opacity. Before that a seat is at the
    // profile's hidden opacity while seats are hidden, and fully visible otherwise.
    if (arrival != c.state.levels.end()) piece.opacity = unit(arrival->second.value(c.t));
    else piece.opacity = DuziSeatLayers::seatsHidden(c) ? c.profile().hiddenOpacity : 1;
    if (pose != c.state.seatPoses.end()) {
        const DuziPose now = pose->second.value(c.t);
        piece.transform = poseTransform(now, centre, centre);
        // A pose still in motion marks the drawing as animating, so plate() does not keep a
        // picture of a seat on its way.
        body.animating = body.animating || pose->second.isAnimating(c.t);
    } else {
        // With no stored pose the arrival pose stands in, so the plate does not appear at rest
        // while its seat is placed elsewhere.
        piece.transform = poseTransform(DuziViewPlacement::seatArrivalPose(c, layer, slot, n, true), centre, centre);
    }
    // The body is reused to carry its animating flag out along with the transformed layer.
    body.layer = std::move(piece);
    return body;
}

// Fills a square with metal, paint or glass and lets it show only through the tick marks. Marks
// and material share coordinates that start at the ring square's corner, and the finished group is
// moved into the view's frame once at the end.
DuziDesignDrawing DuziPlate::dialTicks(const DuziViewContext& c, bool forFan, const DuziDialTicks& ticks, double outerReach)
{
    const DuziGeometry& g = c.geometry;
    const DuziAppearance& a = c.look.appearance;
    const double size = g.size();
    const Vec2 centre = c.centre();
    // The designs draw the marks; they mask the material the palette and glass ask for.
    DuziDesignDrawing marks = c.pieces().draw(ticks, c.frame);
    const Vec2 origin{centre.x - size / 2, centre.y - size / 2};
    DuziDesignDrawing material;
    if (a.palette == DuziPalette::metalV2) {
        // A fan's ticks can lie outside the ring, so the metal has to reach past them. With a size
        // of 300, an outer reach of 200 and a scale of 1, the square is max(300, 460) = 460 wide.
        const double S = forFan ? std::max(size, 2 * (outerReach + 30 * g.scale)) : size;
        DuziMetalEdge edge;
        edge.shape = Path::circle({S / 2, S / 2}, S / 2);
        edge.canvas = S;
        edge.fieldSize = 0.3 * S;
        edge.width = 0;
        edge.filled = true;
        edge.exposure = 1.8f;
        edge.fringeAmount = 0.5f;
        material = c.pieces().draw(edge, c.frame);
        // Centres the metal square on the ring in local coordinates. A 460 square on a 300 ring
        // moves by -80; the origin is subtracted here because the last step adds it again.
        material.layer = moved(std::move(material.layer), {centre.x - S / 2 - origin.x, centre.y - S / 2 - origin.y});
    } else if (!c.look.usesLiquidGlass()) {
        material.layer = filled(Path::rect({0, 0, size, size}),
                                LinearGradient{{{0, c.paint().faceTop}, {1, c.paint().faceBottom}}, {size / 2, 0}, {size / 2, size}});
    } else {
        DuziLiquidPlate glass;
        glass.shape = Path::rect({0, 0, size, size});
        glass.kind = a.trueLiquidGlass ? DuziGlassKind::liquid : DuziGlassKind::frost;
        glass.isDark = c.paint().isDark;
        glass.scale = g.scale;
        glass.glass = a.glass;
        glass.transparency = a.materialTransparency();
        glass.isPreview = c.view.isPreview;
        material = c.pieces().draw(glass, c.frame);
    }
    GroupLayer ring;
    // Both parts must be at rest for the ring to be kept; if either moves, the group has no key.
    const bool still = !marks.animating && !material.animating;
    ring.children.push_back(std::move(material.layer));
    ring.mask = std::make_shared<const Layer>(std::move(marks.layer));
    // Still ticks are one raster: masking the ring-sized material costs a pass of the whole square.
    if (still) ring.key = forFan ? "dialTicks|fan" : "dialTicks|ring";
    // Moved outside the keyed group, so the kept raster does not depend on where the ring stands.
    return {moved(Layer(std::move(ring)), origin), marks.animating || material.animating, std::nullopt};
}

} // namespace vorn
