#include "duzi/view/DuziFanItems.h"

#include "base/HexColour.h"
#include "base/ShortNumber.h"
#include "duzi/designs/DuziArrivalOrder.h"
#include "duzi/view/DuziFanPlayback.h"
#include "duzi/view/DuziFanShapes.h"
#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziGlyphLayers.h"
#include "duzi/view/DuziHaloHoverConcept.h"
#include "duzi/view/DuziHubGlyphLayers.h"
#include "duzi/view/DuziLayerChecks.h"
#include "duzi/view/DuziIconCaches.h"
#include "duzi/view/DuziPlate.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziSeatStrokes.h"
#include "duzi/view/DuziSlotGlyph.h"
#include "duzi/view/DuziViewLevels.h"
#include "duzi/view/DuziViewPlacement.h"
#include "duzi/view/DuziViewStaging.h"
#include "duzi/view/DuziWedgeView.h"
#include "model/DuziSlotTitle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vorn {

using namespace seatdraw;

namespace {

// A glyph's lift as one scale about its centre and a drop below it.
struct Lift {
    double scale = 1;
    double drop = 0;
};

constexpr double kMoonRadius = 15.75;

std::optional<DuziFanOrigin> validOrigin(const DuziExpansion& fan)
{
    auto origin = fan.origin();
    if (origin && origin->layer >= 0 && origin->slots >= 1 && origin->slot >= 0) return origin;
    return std::nullopt;
}

int countOf(const DuziExpansion& fan) { return DuziFanShapes::itemCount(fan); }

// The parent's point: the Solaris planet, else the parent seat.
Vec2 parentPoint(const DuziViewContext& c, const DuziExpansion& fan, const DuziFanOrigin& origin)
{
    const DuziGeometry& g = c.geometry;
    if (g.isSolaris) {
        const SolarisMoons moons = g.solarisMoons(countOf(fan), origin);
        return {moons.parent.x, moons.parent.y};
    }
    const DuziPoint p = DuziGeometry::point(g.seatPolar(origin.layer, origin.slot, origin.slots, false));
    return {p.x, p.y};
}

// The item's angle in degrees (compass) and radius.
DuziPolar polarOf(const DuziViewContext& c, const DuziExpansion& fan, int item)
{
    return c.geometry.fanPolar(item, countOf(fan), fan.centreAngle, fan.origin());
}

bool signedFan(const DuziViewContext& c) { return c.look.liveSignature(); }

DuziSignature signatureKind(const DuziViewContext& c)
{
    return c.motionOn() && c.tuningOn() ? c.profile().signature : DuziSignature::none;
}

// A fan modifier of the design's signature for item i of a fan of n, at the fan's clocks.
template <class Modifier>
Modifier fanSignature(const DuziViewContext& c, DuziSignature kind, int i, int n)
{
    Modifier signature;
    signature.t = c.state.fanT.value(c.t);
    signature.c = c.state.fanC.value(c.t);
    signature.kind = kind;
    signature.index = i;
    signature.count = n;
    return signature;
}

// The design's signature over item i's glyph of a fan of n, when the design has one.
std::optional<DuziSignatureFanGlyph> glyphSignature(const DuziViewContext& c, int i, int n)
{
    const DuziSignature kind = signatureKind(c);
    if (kind == DuziSignature::none) return std::nullopt;
    const DuziGeometry& g = c.geometry;
    auto signature = fanSignature<DuziSignatureFanGlyph>(c, kind, i, n);
    signature.active = c.look.liveSignature();
    signature.unit = g.outerRadius(std::max(g.layerCount - 1, 0)) / 123.0;
    return signature;
}

// The design's signature over item i's seat of a fan of n, its icon at `icon` in the ring's square, when
// the design has one.
std::optional<DuziSignatureFanSeat> seatSignature(const DuziViewContext& c, int i, int n, Vec2 icon)
{
    const DuziSignature kind = signatureKind(c);
    if (kind == DuziSignature::none) return std::nullopt;
    const DuziGeometry& g = c.geometry;
    const double size = g.size();
    auto signature = fanSignature<DuziSignatureFanSeat>(c, kind, i, n);
    signature.anchor = size > 0 ? Vec2{icon.x / size + 0.5, icon.y / size + 0.5} : Vec2{0.5, 0.5};
    signature.plain = !c.look.usesLiquidGlass() && c.look.appearance.palette != DuziPalette::metalV2;
    signature.active = c.look.liveSignature();
    signature.unit = g.outerRadius(std::max(g.layerCount - 1, 0)) / 123.0;
    signature.side = size;
    return signature;
}

// Whether the seat's signature, if any, has come to rest: it leaves the seat's drawing as it is.
bool signatureRests(const DuziViewContext& c, const std::optional<DuziSignatureFanSeat>& signature)
{
    if (!signature) return true;
    const DuziDesignDrawing probe = c.pieces().apply(*signature, DuziDesignDrawing{Layer(), false, std::nullopt}, c.frame);
    return !probe.animating && probe.layer == Layer();
}

// The settings preview's fans scale in from 0.85 with a short fade (Solaris moons appear at once).
DuziTransition previewTransition(const DuziViewContext& c, DuziUnitPoint anchor)
{
    if (c.design() == DuziThemeKind::solaris) return DuziTransition::identity();
    DuziTransition t;
    const Animation ease = Animation::easeOut(0.12);
    const DuziFanPose small{0.85, 0, 0, {}, anchor};
    t.insertion = {{DuziTransition::Opacity{}, ease}, {DuziTransition::Pose{small, small.identity()}, ease}};
    t.removal = t.insertion;
    return t;
}

DuziTransition itemTransition(const DuziViewContext& c, const DuziExpansion& fan, int item, DuziUnitPoint anchor, bool glyph)
{
    if (signedFan(c)) return DuziTransition::identity();
    if (c.view.isPreview) return glyph && c.design() == DuziThemeKind::solaris ? DuziTransition::identity() : previewTransition(c, anchor);
    if (!c.motionOn() || !c.tuningOn()) return DuziTransition::identity();
    const int n = countOf(fan);
    const DuziPolar polar = polarOf(c, fan, item);
    const double theta = (polar.degrees - 90) * std::numbers::pi / 180;
    const double s = c.scale();
    const DuziSize rise{-12 * s * std::cos(theta), -12 * s * std::sin(theta)};
    std::optional<DuziSize> launch;
    if (const auto offset = DuziFanItems::travelOffset(c, fan, item)) launch = DuziSize{offset->x, offset->y};
    return c.motion.fanTransition(item, n, anchor, c.look.usesLiquidGlass(), glyph, c.profile().fanSeatTranslates, rise,
                                  launch, DuziFanItems::routeEnds(c, fan, item));
}

// The glyph pictures kept as shown that a view has asked for, and how many new ones this frame. A
// first pass along the fan would make one for every item on every frame, each a resample into a
// cleared picture and a search of its rows on top of the composite it spares: one new picture a frame
// keeps that pass's frames near the cost of drawing the glyphs as before (eight made at once cost a
// chrome fan's frame a sixth more); the others are composited from their settled pictures meanwhile.
struct ShownGlyphBudget {
    static constexpr int newPerFrame = 1;
    static constexpr std::size_t remembered = 4096;
    std::unordered_set<std::string> asked;
    double frame = -1;
    int made = 0;

    static ShownGlyphBudget& of(const DuziViewContext& c)
    {
        return c.state.designStore().entry<ShownGlyphBudget>("fan|shownGlyphs");
    }
    bool allows(const std::string& key, double now)
    {
        if (now != frame) {
            frame = now;
            made = 0;
        }
        if (asked.contains(key)) return true;
        if (made >= newPerFrame) return false;
        if (asked.size() >= remembered) asked.clear();
        asked.insert(key);
        ++made;
        return true;
    }
};

// Built for every item several times a frame: plain appends, not a stream (a stream's locale set-up
// costs more than the text it makes).
std::string itemKey(const DuziExpansion& fan, int item)
{
    return std::to_string(fan.parent.layer) + '.' + std::to_string(fan.parent.slot) + '.' + std::to_string(item);
}


constexpr std::string_view kSurfaceKey = "seatPiece|face|";

// Whether the first thing `layer` draws is a surface picture reached through plain groups.
bool leadsWithSurface(const Layer& layer)
{
    const GroupLayer* g = layer.group();
    if (!g || !drawsChildrenAsTheyAre(*g)) return false;
    if (g->key.starts_with(kSurfaceKey)) return true;
    for (const Layer& child : g->children) {
        if (leadsWithSurface(child)) return true;
        if (!holdsNoLayer(child)) return false;
    }
    return false;
}

// Takes the first thing `layer` draws out of it when that is a surface picture reached through plain
// groups, with the transform that places it in the frame `outer` maps from.
std::optional<Layer> takeLeading(Layer& layer, const AffineTransform& outer)
{
    auto* g = std::get_if<GroupLayer>(&layer.node);
    if (!g || !drawsChildrenAsTheyAre(*g)) return std::nullopt;
    const AffineTransform placement = g->transform.then(outer);
    if (g->key.starts_with(kSurfaceKey)) {
        GroupLayer surface = std::move(*g);
        surface.transform = placement;
        layer = Layer();
        return Layer(std::move(surface));
    }
    for (Layer& child : g->children) {
        if (auto taken = takeLeading(child, placement)) return taken;
        if (!holdsNoLayer(child)) return std::nullopt;
    }
    return std::nullopt;
}

// The surface's pictures (itself, and the surface kept inside it with what lies beneath) under their
// keys at rest: "face|" and the hover, selection and drag flags, the hover flag cleared.
void keyedAtRest(GroupLayer& g)
{
    if (g.key.starts_with(kSurfaceKey) && g.key.size() > kSurfaceKey.size() && g.key[kSurfaceKey.size()] == '1')
        g.key[kSurfaceKey.size()] = '0';
    for (Layer& child : g.children)
        if (auto* inner = std::get_if<GroupLayer>(&child.node)) keyedAtRest(*inner);
}

} // namespace

bool DuziFanItems::hasSurface(const Layer& item) { return leadsWithSurface(item); }

std::optional<Layer> DuziFanItems::takeSurface(Layer& item)
{
    auto taken = takeLeading(item, {});
    if (taken) keyedAtRest(std::get<GroupLayer>(taken->node));
    return taken;
}

Vec2 DuziFanItems::itemPoint(const DuziViewContext& c, const DuziExpansion& fan, int item)
{
    const DuziPoint p = DuziGeometry::point(polarOf(c, fan, item));
    return {p.x, p.y};
}

std::optional<Vec2> DuziFanItems::travelOffset(const DuziViewContext& c, const DuziExpansion& fan, int item)
{
    const auto origin = validOrigin(fan);
    if (!origin) return std::nullopt;
    if (!c.geometry.isSolaris && !c.profile().fanFromParent) return std::nullopt;
    const Vec2 parent = parentPoint(c, fan, *origin);
    const Vec2 place = itemPoint(c, fan, item);
    return Vec2{parent.x - place.x, parent.y - place.y};
}

std::optional<DuziFanRoutePoints> DuziFanItems::routeEnds(const DuziViewContext& c, const DuziExpansion& fan, int item)
{
    const auto origin = validOrigin(fan);
    if (!origin || c.profile().fanRoute == DuziFanRoute::straight) return std::nullopt;
    const Vec2 parent = parentPoint(c, fan, *origin);
    const Vec2 place = itemPoint(c, fan, item);
    return DuziFanRoutePoints{{parent.x, parent.y}, {place.x, place.y}};
}

double DuziFanItems::swing(const DuziViewContext& c, const DuziExpansion& fan, int item)
{
    if (!c.look.guideDesignWithoutSignature() || c.design() == DuziThemeKind::solaris || c.profile().fanSeatTranslates) return 0;
    const auto route = routeEnds(c, fan, item);
    if (!route) return 0;
    double d = std::atan2(route->parent.y, route->parent.x) - std::atan2(route->place.y, route->place.x);
    d = std::remainder(d, 2 * std::numbers::pi);
    if (d <= -std::numbers::pi) d += 2 * std::numbers::pi;
    return -d * (1 - c.profile().fanStartProgress);
}

void DuziFanItems::turnGlyphOf(DuziWedgeView& w, const DuziViewContext& c, const DuziExpansion& fan, int item)
{
    w.glyphTurn = swing(c, fan, item);
    w.glyphBoost = c.design() == DuziThemeKind::solaris ? 0.9 : 1;
    w.glyphAnimation.reset();
    if (c.motionOn() && c.tuningOn())
        w.glyphAnimation = c.profile().fanOpening(c.motion.tuning(), position(c.profile().fanOrder, item, countOf(fan)));
}

Vec2 DuziFanItems::magnetPush(const DuziViewContext& c, const DuziExpansion& fan, int item, std::optional<int> hovered)
{
    const int n = countOf(fan);
    if (c.look.appearance.hoverLook != DuziHoverLook::magnet || !hovered || *hovered == item || n <= 2) return {};
    const int d = std::abs(*hovered - item);
    const double push = d == 1 ? 6 * c.scale() : d == 2 ? 2.5 * c.scale() : 0;
    if (push == 0 || *hovered < 0 || *hovered >= n) return {};
    const Vec2 from = itemPoint(c, fan, item), to = itemPoint(c, fan, *hovered);
    const double length = std::max(std::hypot(to.x - from.x, to.y - from.y), 1.0);
    return {push * (to.x - from.x) / length, push * (to.y - from.y) / length};
}

DuziFanItems::ShownGlyph DuziFanItems::shownGlyph(GroupLayer kept, double scale, Vec2 at, double reach)
{
    const long scaleStep =
        reach > 0 && std::isfinite(scale) ? std::lround(std::clamp((scale - 1) * reach / shownReach, -1e6, 1e6)) : 0;
    const double stepped = reach > 0 ? 1 + static_cast<double>(scaleStep) * shownReach / reach : 1;
    const auto split = [](double v) {
        const double grid = std::round(v / shownPlace) * shownPlace;
        const double whole = std::floor(grid);
        return std::pair{whole, grid - whole};
    };
    const auto [wholeX, phaseX] = split(at.x);
    const auto [wholeY, phaseY] = split(at.y);
    GroupLayer shown;
    shown.key = kept.key + "|shown|" + std::to_string(scaleStep) + '|' + std::to_string(std::lround(phaseX / shownPlace)) + '|' +
                std::to_string(std::lround(phaseY / shownPlace));
    // The settled picture takes the grid's scale and place as its own transform: its raster is then
    // asked for at the frame's pixels per point, the one it already has, not at a scale of its own.
    kept.transform = AffineTransform::scaling(stepped).then(AffineTransform::translation(phaseX, phaseY));
    shown.children.push_back(Layer(std::move(kept)));
    return {Layer(std::move(shown)), {wholeX, wholeY}};
}

DuziTransition DuziFanItems::seatTransition(const DuziViewContext& c, const DuziExpansion& fan, int item)
{
    const double size = c.geometry.size();
    const DuziPolar polar = polarOf(c, fan, item);
    const DuziPoint p = DuziGeometry::point(polar);
    const double lift = c.geometry.isSolaris ? 0 : DuziViewPlacement::slotLabelSize(c.look) * c.scale();
    const DuziUnitPoint anchor = size > 0 ? DuziUnitPoint{p.x / size + 0.5, (p.y - lift) / size + 0.5} : DuziUnitPoint::center();
    return itemTransition(c, fan, item, anchor, false);
}

DuziTransition DuziFanItems::glyphTransition(const DuziViewContext& c, const DuziExpansion& fan, int item)
{
    return itemTransition(c, fan, item, DuziUnitPoint::center(), true);
}

double DuziFanItems::span(const DuziViewContext& c, const DuziExpansion& fan, bool inserting)
{
    double longest = 0;
    const auto fallback = inserting ? c.motion.fanOpen() : c.motion.fanClose();
    for (int i = 0; i < countOf(fan); ++i) {
        longest = std::max(longest, DuziFanPlayback::span(seatTransition(c, fan, i), inserting, fallback));
        longest = std::max(longest, DuziFanPlayback::span(glyphTransition(c, fan, i), inserting, fallback));
    }
    return longest;
}

double DuziFanItems::pieceRevealDelay(const DuziViewContext& c, const DuziExpansion& fan, int item)
{
    const DuziDesignProfile& p = c.profile();
    const DuziDesignTuning t = c.motion.tuning();
    return p.fanDelay * position(p.fanOrder, item, countOf(fan)) * t.stagger + p.fanLead * t.length;
}

double DuziFanItems::pieceReveal(const DuziViewContext& c, const DuziExpansion& fan, int item, Play play)
{
    constexpr double kRevealSpan = 0.03;
    if (!play.inserting || c.view.isPreview || !c.motionOn() || !c.tuningOn()) return 1;
    return std::clamp((play.elapsed - pieceRevealDelay(c, fan, item)) / kRevealSpan, 0.0, 1.0);
}

std::optional<Layer> DuziFanItems::pieceMask(const DuziViewContext& c, const DuziExpansion& fan,
                                             const std::vector<DuziSlotShape>& shapes, Play play)
{
    const int n = std::min(countOf(fan), static_cast<int>(shapes.size()));
    GroupLayer mask;
    bool partial = false;
    const double size = c.geometry.size();
    for (int i = 0; i < n; ++i) {
        const double shown = pieceReveal(c, fan, i, play);
        partial = partial || shown < 1;
        if (shown <= 0) continue;
        mask.children.push_back(filled(c.pieces().path(shapes[static_cast<std::size_t>(i)], {0, 0, size, size}), white(shown)));
    }
    if (!partial) return std::nullopt;
    return Layer(std::move(mask));
}

DuziDesignDrawing DuziFanItems::seat(const DuziViewContext& c, const DuziExpansion& fan, int i,
                                     const std::vector<DuziSlotShape>& shapes, std::optional<int> hoveredItem, bool plate,
                                     bool shade, std::optional<Box> bounds, Play play)
{
    const DuziGeometry& g = c.geometry;
    const DuziViewLook& look = c.look;
    const int n = countOf(fan);
    const DuziAction* item = DuziFanShapes::itemAt(fan, i);
    if (!item || i >= static_cast<int>(shapes.size())) return {};
    const DuziAction& action = *item;
    const DuziSlotShape& shape = shapes[static_cast<std::size_t>(i)];
    const double size = g.size();
    const bool solaris = c.design() == DuziThemeKind::solaris;
    const DuziPolar polar = polarOf(c, fan, i);
    const double theta = (polar.degrees - 90) * std::numbers::pi / 180;
    const Vec2 place{polar.radius * std::cos(theta), polar.radius * std::sin(theta)};
    const double lift = solaris ? 0 : DuziViewPlacement::slotLabelSize(look) * g.scale;
    const Vec2 icon{place.x, place.y - lift};
    const DuziSlotIndex index{DuziSlotIndex::expansionLayer, i};
    const bool hovered = look.hovered == index || hoveredItem == i || c.state.dragTarget == index;

    DuziWedgeView w;
    w.action = action;
    w.appearance = look.appearance;
    w.title = displayTitle(action, c.view.config);
    w.side = size;
    w.isOnGlass = false;
    w.isFan = true;
    w.fanPlate = look.usesLiquidGlass() && look.appearance.groupMatchesDuzi &&
                 (c.design() == DuziThemeKind::console || c.design() == DuziThemeKind::dial);
    w.fanFrame = bounds;
    w.isPreview = c.view.isPreview;
    w.bloomRadius = DuziHubGlyphLayers::hoverGlowMeasures(c).radius;
    w.bloomColour = look.pointerLightColour();
    w.shape = shape;
    w.theme = look.edgeDesign();
    w.paint = look.darkCeramicGlass() || look.darkChromeConsoleOrDialGlass() ? look.darkGlassPaint(c.pieces()) : look.paint;
    w.iconOffset = icon;
    w.scale = g.scale;
    w.isHovered = hovered;
    w.isSelected = false;
    if (c.motionOn()) {
        w.hoverAnimation = c.motion.highlight();
        w.liftAnimation = c.motion.iconLift();
        w.lifts = c.motion.iconLifts();
    }
    w.isDragging = c.state.dragging == index;
    w.drawsGlyph = look.guideDesignWithoutSignature();
    turnGlyphOf(w, c, fan, i);
    w.whiteArcPlain = look.lightObsidianOrHaloGlass();
    w.darkInk = look.lightPlainGlass() || look.lightFrostGlass();
    w.reportAs(index, c.view.onHover, c.view.onActivate);
    w.haloHoverConcept = DuziHaloHoverConcept::read(c.state.services().defaults);
    const std::string key = itemKey(fan, i);
    w.identity = "fan|" + key;
    w.cacheKey = "fanSeat|" + fan.group.id.toString() + '|' + look.lookKey() + '|' + shortNumber(g.scale) + '|' + key +
                 '|' + std::to_string(n) + '|' + (w.paint.isDark ? "dark" : "light") + '|' +
                 std::to_string(static_cast<int>(look.appearance.hoverLook)) + '|' + std::to_string(w.haloHoverConcept) + '|' +
                 action.title + '|' + std::to_string(static_cast<int>(action.kind));

    DuziDesignFrame seatDesignFrame = c.frame;
    const Vec2 origin{c.centre().x - size / 2, c.centre().y - size / 2};
    seatDesignFrame.environment.backdropOrigin = {c.frame.environment.backdropOrigin.x - origin.x,
                                                  c.frame.environment.backdropOrigin.y - origin.y};
    DuziSeatFrame frame{c.pieces(), seatDesignFrame, c.state.levels, c.t};

    // Background: the item's plate, the shade over glass, the Solaris moon's ring.
    GroupLayer background;
    // Tracing a seat's outline is dear (a followed sector's edge is searched for), and most designs'
    // items use none of what needs it, so it is traced on first use.
    std::optional<Path> traced;
    const auto outline = [&]() -> const Path& {
        if (!traced) traced = c.pieces().path(shape, {0, 0, size, size});
        return *traced;
    };
    bool backgroundMoves = false;
    bool animating = false;
    if (plate) {
        const bool darkGlass = look.darkObsidianOrHaloGlass() || look.darkChromeConsoleOrDialGlass();
        const int style = darkGlass || solaris ? static_cast<int>(DuziThemeKind::original) : static_cast<int>(c.design());
        DuziDesignDrawing plateBody = DuziPlate::plateBody(c, style, w.paint, outline(), false, bounds, {0.5, 0}, {0.5, 1});
        backgroundMoves = plateBody.animating;
        animating = plateBody.animating;
        background.children.push_back(std::move(plateBody.layer));
    }
    if (shade) background.children.push_back(filled(outline(), black(DuziFanShapes::fanPlateShade(look))));
    if (solaris) {
        const Vec2 moon{size / 2 + place.x, size / 2 + place.y};
        const double r = kMoonRadius * g.scale;
        if (!look.usesLiquidGlass() && !look.appearance.solarisGilded)
            background.children.push_back(stroked(Path::circle(moon, r - g.scale), grey(look.paint.isDark ? 0.84 : 0.24), 2 * g.scale));
    }
    // The item's arrival or departure.
    const DuziSignature kind = signatureKind(c);
    const DuziTransition transition = seatTransition(c, fan, i);
    const auto fallback = play.inserting ? c.motion.fanOpen() : c.motion.fanClose();
    const DuziFanPlayback::Frame at =
        DuziFanPlayback::at(transition, play.inserting, play.elapsed, {size, size}, {size / 2, size / 2}, fallback);

    // Once the item has arrived, its background does not change with hover. Kept with the item's own
    // surface (see seat in the header) or as a picture of its own in the view's frame (the item's square
    // may sit between pixels), copied as it was drawn, not resampled: either way a hover moving over the
    // fan composites it instead of filling the item's plate gradient along its outline on every frame.
    std::optional<Layer> keptBackground;
    const std::optional<DuziSignatureFanSeat> signature = seatSignature(c, i, n, icon);
    const bool placedAsArrived = at.transform.isIdentity() && at.opacity >= 1;
    const bool arrived = kind == DuziSignature::none && placedAsArrived;
    // Only a square on whole pixels keeps its picture's pixels where the view's own frame would: one
    // between pixels is resampled as it is composited, and what lies under it would be blurred with it.
    // A square on even points is on whole pixels at one, one and a half and two pixels a point.
    const auto even = [](double v) { return std::isfinite(v) && std::fmod(v, 2.0) == 0; };
    const bool wholePixels = even(origin.x) && even(origin.y);
    if (!background.children.empty() && !backgroundMoves && keepsPlateWithItems && wholePixels && placedAsArrived &&
        signatureRests(c, signature)) {
        w.beneath = Layer(std::move(background));
        background.children.clear();
    } else if (!background.children.empty() && !backgroundMoves && arrived) {
        GroupLayer kept;
        kept.key = "fanSeatPlate|" + fan.group.id.toString() + '|' + key;
        kept.children.push_back(moved(Layer(std::move(background)), origin));
        keptBackground = Layer(std::move(kept));
        background.children.clear();
    }

    Layer body = w.body(frame);
    animating = animating || frame.animating;
    // Its pixels change with hover, drag and look; the arrival and the signature only composite it.
    // While a hover look moves, the item is not one raster: its surface pieces keep their own and only
    // the moving looks are drawn, instead of the whole item being rasterised again every frame.
    if (!frame.animating) {
        GroupLayer kept;
        kept.key = w.cacheKey + '|' + std::to_string(w.isHovered) + std::to_string(w.isDragging) + (w.beneath ? "|beneath" : "");
        kept.children.push_back(std::move(body));
        body = Layer(std::move(kept));
    }

    GroupLayer seatGroup;
    if (!background.children.empty()) seatGroup.children.push_back(Layer(std::move(background)));
    seatGroup.children.push_back(std::move(body));

    // The console's boot lamp over the item while the signature runs.
    if (look.liveSignature() && c.profile().signature == DuziSignature::boot) {
        DuziBootLamp lamp;
        lamp.t = c.state.fanT.value(c.t);
        lamp.c = c.state.fanC.value(c.t);
        lamp.fan = true;
        lamp.layer = 0;
        lamp.index = i;
        lamp.count = n;
        lamp.shape = outline();
        lamp.from = shape.startAngle * 180 / std::numbers::pi;
        lamp.to = shape.endAngle * 180 / std::numbers::pi;
        lamp.radius = shape.outerRadius - 0.75 * g.scale;
        lamp.light = colourFromHex(look.appearance.consoleLight);
        lamp.scale = g.scale;
        lamp.lineWidth = 1.5 * g.scale;
        lamp.inset = shape.outerRadius > 0 ? 0.75 * g.scale / shape.outerRadius * 180 / std::numbers::pi : 0;
        lamp.side = size;
        DuziDesignDrawing overlay = c.pieces().draw(lamp, c.frame);
        animating = animating || overlay.animating;
        seatGroup.children.push_back(std::move(overlay.layer));
    }
    DuziDesignDrawing drawing{Layer(std::move(seatGroup)), animating, std::nullopt};
    if (signature) drawing = c.pieces().apply(*signature, std::move(drawing), c.frame);

    GroupLayer placed;
    placed.transform = at.transform.then(AffineTransform::translation(origin.x, origin.y));
    placed.opacity = unit(at.opacity);
    placed.children.push_back(std::move(drawing.layer));
    drawing.layer = Layer(std::move(placed));
    if (keptBackground) drawing.layer = stack({std::move(*keptBackground), std::move(drawing.layer)});
    return drawing;
}

double DuziFanItems::labelOpacity(const DuziViewContext& c, const DuziExpansion& fan, int i, Play play)
{
    const int n = countOf(fan);
    if (i < 0 || i >= n) return 0;
    const double size = c.geometry.size();
    double opacity = DuziFanPlayback::at(seatTransition(c, fan, i), play.inserting, play.elapsed, {size, size}, {size / 2, size / 2},
                                         play.inserting ? c.motion.fanOpen() : c.motion.fanClose())
                         .opacity;
    // The signature fades the glyph as a whole: its opacity is the one its drawing is composited at.
    if (const auto signature = glyphSignature(c, i, n)) {
        GroupLayer probe;
        probe.children.push_back(Layer(GroupLayer{}));
        const DuziDesignDrawing faded = c.pieces().apply(*signature, DuziDesignDrawing{Layer(std::move(probe)), false, std::nullopt}, c.frame);
        for (const Layer* at = &faded.layer; at && at->group();
             at = at->group()->children.empty() ? nullptr : &at->group()->children.front())
            opacity *= at->group()->opacity;
    }
    return unit(opacity);
}

DuziDesignDrawing DuziFanItems::glyph(const DuziViewContext& c, const DuziExpansion& fan, int i, std::optional<int> hoveredItem,
                                      Play play)
{
    const DuziGeometry& g = c.geometry;
    const int n = countOf(fan);
    const DuziAction* item = DuziFanShapes::itemAt(fan, i);
    if (!item) return {};
    const DuziSlotIndex index{DuziSlotIndex::expansionLayer, i};
    DuziSlotGlyph glyph = DuziGlyphLayers::glyphFor(c, index, *item);
    glyph.isHovered = c.look.hovered == index || c.state.dragTarget == index || hoveredItem == i;
    const std::string key = itemKey(fan, i);
    glyph.hoverProgress = DuziViewLevels::level(c, "fanGlyph.hover." + key, glyph.isHovered ? 1 : 0,
                                                c.motion.iconLift() ? c.motion.iconLift() : c.motion.highlight());

    const DuziPolar polar = polarOf(c, fan, i);
    const double theta = (polar.degrees - 90) * std::numbers::pi / 180;
    std::optional<int> hovered = hoveredItem;
    if (c.look.hovered && c.look.hovered->layer == DuziSlotIndex::expansionLayer) hovered = static_cast<int>(c.look.hovered->slot);
    const Vec2 push = magnetPush(c, fan, i, hovered);
    const DuziGlyphLayers::Emphasis e = DuziGlyphLayers::glyphEmphasis(c, index);
    const auto ease = Animation::easeOut(0.18), move = Animation::easeOut(0.22);
    const double eo = DuziViewLevels::level(c, "fanGlyph.opacity." + key, e.opacity, ease);
    const double es = DuziViewLevels::level(c, "fanGlyph.scale." + key, e.scale, ease);
    const double pull = DuziViewLevels::level(c, "fanGlyph.pull." + key, e.pull, move);
    const double px = DuziViewLevels::level(c, "fanGlyph.pushX." + key, push.x, move);
    const double py = DuziViewLevels::level(c, "fanGlyph.pushY." + key, push.y, move);
    const double lift = g.isSolaris ? 0 : DuziViewPlacement::slotLabelSize(c.look) * g.scale;
    const double x = px + polar.radius * std::cos(theta) * (1 - pull);
    const double y = py + polar.radius * std::sin(theta) * (1 - pull) - lift;

    Layer drawn = glyph.content(DuziIconCaches::shared(), c.pieces());
    // Keyed by its hover state, like the ring's glyphs: a settled glyph's shadows are drawn once, and
    // its arrival and the signature only composite it. The raster holds the glyph at the lift and
    // emphasis scale it settles at, so a lifted glyph is drawn at its own size; while the lift or the
    // emphasis is still on its way, the kept raster is only scaled and moved the rest of the way.
    const auto lifting = [&](double progress, double scale) {
        return Lift{(1 + (glyph.liftScale() - 1) * progress) * scale, glyph.liftDrop() * progress * scale};
    };
    const Lift settled = lifting(glyph.isHovered ? 1 : 0, e.scale);
    const Lift now = lifting(glyph.progress(), es);
    const double p = glyph.hoverProgress;
    const bool fading = glyph.revealedText() && p > 0 && p < 1;
    const DuziTransition transition = glyphTransition(c, fan, i);
    const auto fallback = play.inserting ? c.motion.fanOpen() : c.motion.fanClose();
    // The glyph's own frame is a point at its centre: its pose turns and scales about it, its route
    // moves it from the parent's point.
    const DuziFanPlayback::Frame at = DuziFanPlayback::at(transition, play.inserting, play.elapsed, {0, 0}, {0, 0}, fallback);
    const bool drawnSettled = !fading && settled.scale > 0;
    const double k = drawnSettled ? now.scale / settled.scale : 1;
    const double rest = drawnSettled ? now.drop - k * settled.drop : 0;
    const AffineTransform keptTransform =
        drawnSettled ? AffineTransform::scaling(k).then(AffineTransform::translation(0, rest)) : AffineTransform{};
    const std::string keptKey =
        "fanGlyph|" + fan.group.id.toString() + '|' + key + (fading ? "|moving" : glyph.isHovered ? "|lit" : "|rest");
    {
        const Lift inside = drawnSettled ? settled : now;
        GroupLayer sized;
        sized.transform = AffineTransform::scaling(inside.scale).then(AffineTransform::translation(0, inside.drop));
        sized.children.push_back(std::move(drawn));
        GroupLayer kept;
        kept.key = keptKey;
        kept.transform = keptTransform;
        kept.children.push_back(Layer(std::move(sized)));
        drawn = Layer(std::move(kept));
    }
    DuziDesignDrawing drawing{std::move(drawn), false, std::nullopt};
    if (const auto signature = glyphSignature(c, i, n)) drawing = c.pieces().apply(*signature, std::move(drawing), c.frame);
    Vec2 shownAt{c.centre().x + x, c.centre().y + y};
    // A settled glyph that neither its arrival nor the signature moves is shown from a picture kept
    // as it is shown, while only its lift moves: a glyph whose place travels (pulled, pushed, or on a
    // preview's orbiting moon) would make a picture for every frame of its way.
    const auto moving = [&](const std::string& role) {
        const auto found = c.state.levels.find(role);
        return found != c.state.levels.end() && found->second.isAnimating(c.t);
    };
    const bool placeMoves = (g.isSolaris && c.view.isPreview) || moving("fanGlyph.pull." + key) ||
                            moving("fanGlyph.pushX." + key) || moving("fanGlyph.pushY." + key);
    // The original glow's items keep a picture per step of their hover and of their shrink, which
    // already fill the renderer's store of kept pictures as a hover runs along the fan: glyph pictures
    // there push the seats' own out, to be drawn again on the next pass (frames of twice the work).
    const bool seatsFillTheStore =
        c.design() == DuziThemeKind::original && c.look.appearance.hoverLook == DuziHoverLook::glow;
    auto* settledGlyph = std::get_if<GroupLayer>(&drawing.layer.node);
    if (drawnSettled && !placeMoves && !seatsFillTheStore && at.transform.isIdentity() && settledGlyph &&
        settledGlyph->key == keptKey && settledGlyph->transform == keptTransform && settledGlyph->opacity == 1 &&
        settledGlyph->blendMode == BlendMode::normal && !settledGlyph->hasColourEffects()) {
        settledGlyph->transform = {};
        ShownGlyph shown =
            shownGlyph(std::move(*settledGlyph), k, {shownAt.x, shownAt.y + rest}, 1.5 * glyph.iconSide() * settled.scale);
        if (ShownGlyphBudget::of(c).allows(shown.picture.group()->key, c.t)) {
            drawing.layer = std::move(shown.picture);
            shownAt = shown.corner;
        } else {
            GroupLayer kept = std::move(std::get<GroupLayer>(std::get<GroupLayer>(shown.picture.node).children.front().node));
            kept.transform = keptTransform;
            drawing.layer = Layer(std::move(kept));
        }
    }

    // The item's seat shows its glyph turned along the way it swung out, turning upright as it lands.
    DuziWedgeView seat;
    turnGlyphOf(seat, c, fan, i);
    bool turning = false;
    const double turn = play.inserting ? seat.shownGlyphTurn(play.elapsed, &turning) : 0;
    drawing.animating = drawing.animating || turning;
    if (turn != 0) {
        GroupLayer turned;
        turned.transform = AffineTransform::rotation(turn);
        turned.children.push_back(std::move(drawing.layer));
        drawing.layer = Layer(std::move(turned));
    }

    GroupLayer placed;
    placed.transform = at.transform.then(AffineTransform::translation(shownAt.x, shownAt.y));
    placed.opacity = unit(eo * DuziGlyphLayers::dragGlyphOpacity(c, index) * at.opacity);
    placed.children.push_back(std::move(drawing.layer));
    drawing.layer = Layer(std::move(placed));
    return drawing;
}

} // namespace vorn
