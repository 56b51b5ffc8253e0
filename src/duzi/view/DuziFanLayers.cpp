#include "duzi/view/DuziFanLayers.h"

#include "base/HexColour.h"
#include "duzi/panel/DuziDialMarker.h"
#include "duzi/panel/DuziDialRatchet.h"
#include "duzi/panel/DuziTetherReveal.h"
#include "duzi/view/DuziDialMarkerMotion.h"
#include "duzi/view/DuziFanItems.h"
#include "duzi/view/DuziFanPlayback.h"
#include "duzi/view/DuziFanShapes.h"
#include "duzi/view/DuziGlowPalette.h"
#include "duzi/view/DuziLayerChecks.h"
#include "duzi/view/DuziHaloHoverConcept.h"
#include "duzi/view/DuziHubGlyphLayers.h"
#include "duzi/view/DuziOffscreenPass.h"
#include "duzi/view/DuziPlate.h"
#include "duzi/view/DuziPreviewEditing.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziSeatStrokes.h"
#include "duzi/view/DuziSeatsUnion.h"
#include "duzi/view/DuziViewLevels.h"
#include "duzi/view/DuziViewStaging.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

using namespace seatdraw;

namespace {

constexpr double kMoonRadius = 15.75;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

bool sameFan(const DuziExpansion& a, const DuziExpansion& b) { return a.parent == b.parent && a.group.id == b.group.id; }

// The live ring's fans over time: the one shown and when it came, and the ones still leaving.
struct FanPresence {
    std::optional<DuziExpansion> current;
    double since = 0;
    struct Leaving {
        DuziExpansion fan;
        double since = 0;
        double span = 0;
    };
    std::vector<Leaving> leaving;
    double seenAt = -1;
};

// Keeps frames coming for `seconds` (the fan's own motion is not an animated state of the view).
void keepDrawing(const DuziViewContext& c, double seconds)
{
    if (!(seconds > 0)) return;
    auto [it, made] = c.state.levels.try_emplace("fan.playing", Animated<double>(0));
    (void)made;
    if (it->second.isAnimating(c.t + seconds - 1e-6)) return;
    it->second.reset(0);
    it->second.set(1, c.t, Transaction::animated(Animation::linear(std::min(seconds, 10.0))));
}

FanPresence& presence(const DuziViewContext& c)
{
    FanPresence& p = c.state.designStore().entry<FanPresence>("fan|presence");
    if (p.seenAt == c.t) return p;
    p.seenAt = c.t;
    const auto shown = DuziViewStaging::shownExpansion(c);
    const bool changed = shown.has_value() != p.current.has_value() || (shown && p.current && !sameFan(*shown, *p.current));
    if (changed) {
        if (p.current) {
            const double span = DuziFanItems::span(c, *p.current, false);
            if (span > 0) {
                p.leaving.push_back({*p.current, c.t, span});
                keepDrawing(c, span);
            }
        }
        p.since = c.t;
        if (shown) keepDrawing(c, DuziFanItems::span(c, *shown, true));
    }
    p.current = shown;
    std::erase_if(p.leaving, [&](const FanPresence::Leaving& l) { return c.t - l.since > l.span; });
    return p;
}

std::optional<int> liveHoveredItem(const DuziViewContext& c)
{
    if (c.look.hovered && c.look.hovered->layer == DuziSlotIndex::expansionLayer) return static_cast<int>(c.look.hovered->slot);
    return std::nullopt;
}

// A transition's state as a group around `content`.
Layer played(Layer content, const DuziTransition& transition, bool inserting, double elapsed, double side,
             const std::optional<Animation>& fallback)
{
    const DuziFanPlayback::Frame at = DuziFanPlayback::at(transition, inserting, elapsed, {side, side}, {side / 2, side / 2}, fallback);
    GroupLayer g;
    g.opacity = unit(at.opacity);
    g.transform = at.transform;
    g.children.push_back(std::move(content));
    return g;
}

Rgba fanTraceWhite(const DuziViewContext& c) { return grey(c.paint().isDark ? 0.84 : 0.24); }

// The Solaris tether from the planet's rim to the moons, in the view's frame.
std::optional<Layer> tetherLayer(const DuziViewContext& c, const DuziExpansion& fan, bool inserting, double elapsed)
{
    const DuziGeometry& g = c.geometry;
    const auto origin = fan.origin();
    const int n = DuziFanShapes::itemCount(fan);
    if (!origin || origin->layer < 0 || origin->slots < 1 || origin->slot < 0 || n == 0) return std::nullopt;
    const SolarisMoons moons = g.solarisMoons(n, *origin);
    const Vec2 centre = c.centre();
    Path path;
    for (const DuziFanShapes::Stroke& s : DuziFanShapes::tether(moons, g.scale)) {
        path.moveTo({centre.x + s.from.x, centre.y + s.from.y});
        path.lineTo({centre.x + s.to.x, centre.y + s.to.y});
    }
    Stroke stroke{fanTraceWhite(c), 2 * g.scale, LineCap::round, LineJoin::miter, 10};
    Layer line = ShapeLayer{path, std::nullopt, stroke};
    if (c.view.isPreview || !c.motionOn() || !c.tuningOn()) return line;
    // The tether is revealed from the planet towards the hub, and withdrawn the same way.
    const DuziDesignProfile& p = c.profile();
    const DuziDesignTuning t = c.motion.tuning();
    const Animation in = Animation::timingCurve(0.22, 1, 0.36, 1, std::max(p.fanDuration * t.length * 0.7, 0.08));
    const Animation out = Animation::timingCurve(
        0.3, 0, 0.1, 1, std::max((t.length * p.fanDuration * 0.45 + p.fanDelay * (n - 1) * t.stagger * 0.45) * 0.25, 0.05));
    const double f = DuziFanPlayback::progress(inserting ? in : out, elapsed);
    const double progress = inserting ? f : 1 - f;
    const double r = kMoonRadius * g.scale;
    const double D = std::max(std::hypot(moons.hub.x - moons.parent.x, moons.hub.y - moons.parent.y), 1.0);
    const Vec2 start{centre.x + moons.parent.x + r * (moons.hub.x - moons.parent.x) / D,
                     centre.y + moons.parent.y + r * (moons.hub.y - moons.parent.y) / D};
    const Vec2 end{centre.x + moons.hub.x, centre.y + moons.hub.y};
    using Clip = DuziTetherReveal::TetherClip;
    const Clip::Segment segment = DuziTetherReveal{progress, {start.x, start.y}, {end.x, end.y}}.clip().segment();
    Path reach;
    reach.moveTo({segment.from.x, segment.from.y});
    reach.lineTo({segment.to.x, segment.to.y});
    GroupLayer revealed;
    revealed.mask = std::make_shared<const Layer>(
        ShapeLayer{reach, std::nullopt, Stroke{white(1), Clip::width, LineCap::round, LineJoin::miter, Clip::miterLimit}});
    revealed.children.push_back(std::move(line));
    // Once drawn out the tether stays as it is: kept as one picture rather than masked again each frame.
    if (progress >= 1) revealed.key = "fanTether|" + fan.group.id.toString();
    return Layer(std::move(revealed));
}

// The stroke of a fan trace: a blurred wide copy under a sharp line.
Layer traceStroke(const Path& path, Rgba colour, double scale)
{
    Layer soft = ShapeLayer{path, std::nullopt, Stroke{alpha(colour, 0.55), 5 * scale, LineCap::round, LineJoin::miter, 10}};
    Layer sharp = ShapeLayer{path, std::nullopt, Stroke{alpha(colour, 0.95), 1.5 * scale, LineCap::round}};
    return stack({blurred(std::move(soft), 5 * scale), std::move(sharp)});
}

// Arcs are drawn through 65 points, clockwise from the top, in a y-down space.
constexpr int kTraceArcSteps = 64;

Vec2 traceArcPoint(double from, double to, double radius, Vec2 centre, int k)
{
    const double phi = radians(from + (to - from) * k / static_cast<double>(kTraceArcSteps));
    return {centre.x + radius * std::sin(phi), centre.y - radius * std::cos(phi)};
}

// The items' outlines as one path and their bounds in units of the ring's square. An open fan's items
// keep their shapes from frame to frame, and tracing them costs an outline search per item, so both are
// kept per fan and traced again only when the shapes, the square or the pieces change.
struct FanOutlines {
    const DuziDesignPieces* pieces = nullptr;
    std::vector<DuziSlotShape> shapes;
    double size = 0;
    Path path;
    std::optional<Box> bounds;
};

const FanOutlines& fanOutlines(const DuziViewContext& c, const DuziExpansion& fan, const std::vector<DuziSlotShape>& shapes)
{
    const std::string identity = "fan|outlines|" + fan.group.id.toString() + '|' + std::to_string(fan.parent.layer) + '.' +
                                 std::to_string(fan.parent.slot);
    FanOutlines& kept = c.state.designStore().entry<FanOutlines>(identity);
    const double size = c.geometry.size();
    if (kept.pieces == &c.pieces() && kept.size == size && kept.shapes == shapes) return kept;
    kept.pieces = &c.pieces();
    kept.size = size;
    kept.shapes = shapes;
    kept.path = DuziSeatsUnion{shapes}.path({0, 0, size, size}, c.pieces());
    kept.bounds = DuziSeatPlacement::unitBounds(kept.path, size);
    return kept;
}

// Names a fan's kept pictures: its ring and the seat that opens it.
std::string fanIdentity(const DuziExpansion& fan)
{
    return fan.group.id.toString() + '|' + DuziSeatLayers::seatName(fan.parent.layer, fan.parent.slot);
}

// `layer` in a group kept under `key`: the renderer draws it once and composites the picture after,
// drawing it again only when what it holds changes.
Layer keptAs(Layer layer, std::string key)
{
    GroupLayer kept;
    kept.key = std::move(key);
    kept.children.push_back(std::move(layer));
    return Layer(std::move(kept));
}

Rgba haloAccent(const DuziViewContext& c)
{
    const auto choice = c.look.appearance.glowColour;
    const bool plain = choice == DuziGlowColour::slot || choice == DuziGlowColour::blue;
    return plain ? Rgba{0.88, 0.93, 1.0, 1} : DuziGlowPalette::blendColour({1, 1, 1, 1}, DuziSeatLayers::glowColour(c), 0.45);
}

// The console rail as kept between frames: the strips it was cut into for the inputs they were made
// from, at full opacity.
struct KeptRail {
    struct Inputs {
        double from = 0, to = 0; // degrees
        double side = 0;
        Vec2 mid;
        double radius = 0;
        Rgba light;
        double scale = 1;
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    std::optional<Inputs> inputs;
    std::vector<Layer> strips;
};

// The rail's strips in its square of `side` points: the arc's stroke and its blur, each strip clipped
// to its own part and faded out at both ends of the arc by the shared mask.
std::vector<Layer> cutRail(const KeptRail::Inputs& in)
{
    const auto mask = std::make_shared<const Layer>(
        filled(Path::rect({-1, -1, in.side + 2, in.side + 2}),
               AngularGradient{{{0, white(0)}, {0.22, white(1)}, {0.78, white(1)}, {1, white(0)}}, in.mid, radians(in.from - 90),
                               radians(in.to - 90)}));
    std::vector<Vec2> points;
    for (int k = 0; k <= kTraceArcSteps; ++k) points.push_back(traceArcPoint(in.from, in.to, in.radius, in.mid, k));
    // Each strip reaches as far as the soft stroke's half width and its blur spread past its edges.
    const double margin = 20 * in.scale;
    std::vector<Layer> strips;
    int index = 0;
    for (DuziFanShapes::RailStrip& strip : DuziFanShapes::railStrips(points, margin, 32 * in.scale)) {
        Path path;
        for (const std::vector<Vec2>& run : strip.runs)
            for (std::size_t i = 0; i < run.size(); ++i) {
                if (i == 0) path.moveTo(run[i]);
                else path.lineTo(run[i]);
            }
        GroupLayer piece;
        piece.clip = Path::rect(strip.clip);
        piece.mask = mask;
        piece.children.push_back(traceStroke(path, in.light, in.scale));
        // Its blurred stroke and mask are drawn once per fan; the fade only composites the strips.
        piece.key = "fanRail|" + std::to_string(index++);
        strips.push_back(Layer(std::move(piece)));
    }
    return strips;
}

// Whether a layer is composited as it is drawn: at full opacity, unmoved, nothing done to it.
bool shownAsDrawn(const Layer& layer)
{
    const GroupLayer* g = layer.group();
    return g && g->transform.isIdentity() && drawsChildrenAsTheyAre(*g);
}

// The surfaces of a settled fan's items with the plate under them, as one kept picture. A hover moving
// along the fan fades every item's looks at once, so each frame redraws all the items: with the plate,
// each surface and each look a picture of its own, every pixel of an item is composited three deep; with
// the plate and the surfaces at rest in one picture, two. The chrome and console surfaces draw the same
// hovered or not, and their looks stay inside their own items' outlines, so drawing every surface before
// the looks of the items under them changes no pixel but at the seams where two items meet. (The dial's
// hover light reaches past its item, over its neighbour's surface: drawn under it, it would show.)
// `below` is the fan's stack so far (its plate last, when it has one), `seats` its items: their
// surfaces are taken out of them. None, with the items left whole, unless every item gives its surface.
std::optional<Layer> keptSurfaces(const DuziViewContext& c, const DuziExpansion& fan, std::vector<Layer>& below,
                                  std::vector<Layer>& seats)
{
    if (!DuziFanLayers::keepsSurfacesTogether || c.view.isPreview || seats.empty()) return std::nullopt;
    const DuziThemeKind design = c.design();
    if (design != DuziThemeKind::chrome && design != DuziThemeKind::console) return std::nullopt;
    // The plate joins the picture only when it is the settled one kept whole, right under the items.
    const std::string plateKey = "fanPlatePiece|" + fanIdentity(fan) + "|all";
    const auto settledPlate = [&](const Layer& layer) {
        // Its fade played out (whole and unmoved), then moved into the view's frame.
        const GroupLayer* played = layer.group();
        if (!shownAsDrawn(layer) || played->children.size() != 1) return false;
        const GroupLayer* placed = played->children.front().group();
        return placed && placed->children.size() == 1 && placed->children.front().group() &&
               placed->children.front().group()->key == plateKey;
    };
    // What lies between the plate and the items draws nothing once played out (the trace signature's
    // finished traces): the plate is the last layer below that draws anything.
    auto plate = std::find_if(below.rbegin(), below.rend(), [](const Layer& layer) { return !holdsNoLayer(layer); });
    const bool plateUnder = plate != below.rend() && settledPlate(*plate);
    if (DuziFanShapes::plate(c.look) != DuziFanShapes::Plate::none && DuziFanShapes::plate(c.look) != DuziFanShapes::Plate::hidden &&
        !plateUnder)
        return std::nullopt;
    if (!std::all_of(seats.begin(), seats.end(), DuziFanItems::hasSurface)) return std::nullopt;
    GroupLayer kept;
    kept.key = "fanSurfaces|" + fanIdentity(fan) + (plateUnder ? "|plate" : "");
    kept.children.reserve(seats.size() + 1);
    if (plateUnder) kept.children.push_back(std::move(*plate));
    for (Layer& seat : seats)
        if (auto surface = DuziFanItems::takeSurface(seat)) kept.children.push_back(std::move(*surface));
    if (plateUnder) below.erase(std::next(plate).base());
    return Layer(std::move(kept));
}

} // namespace

std::vector<DuziExpansion> DuziFanLayers::allExpansions(const DuziViewContext& c)
{
    std::vector<DuziExpansion> fans;
    for (int l = 0; l < static_cast<int>(c.view.group.layers.size()); ++l) {
        const auto& slots = c.view.group.layers[static_cast<std::size_t>(l)].slots;
        for (int s = 0; s < static_cast<int>(slots.size()); ++s) {
            if (slots[static_cast<std::size_t>(s)].kind != DuziActionKind::group) continue;
            if (auto fan = DuziSeatPlacement::expansionFor(c, l, s)) fans.push_back(std::move(*fan));
        }
    }
    return fans;
}

DuziDesignDrawing DuziFanLayers::fanLayer(const DuziViewContext& c, const DuziExpansion& fan, std::optional<int> hovered,
                                          bool inserting, double elapsed)
{
    const DuziGeometry& g = c.geometry;
    const DuziViewLook& look = c.look;
    const double size = g.size();
    const Vec2 centre = c.centre();
    const Vec2 origin{centre.x - size / 2, centre.y - size / 2};
    const int n = DuziFanShapes::itemCount(fan);
    const bool solaris = c.design() == DuziThemeKind::solaris;
    const std::vector<DuziSlotShape> shapes = DuziFanShapes::itemShapes(c.design(), g, fan);
    const FanOutlines& outlines = fanOutlines(c, fan, shapes);
    const std::optional<Box> bounds = outlines.bounds;
    const DuziTransition plateFade = c.motion.fanPlateFade(look.usesLiquidGlass());
    const auto fallback = inserting ? c.motion.fanOpen() : c.motion.fanClose();
    GroupLayer stackLayer;
    bool animating = false;
    auto inFrame = [&](Layer layer) { return moved(std::move(layer), origin); };

    // 1. The Solaris tether, on the live ring.
    if (solaris && !c.view.isPreview)
        if (auto tether = tetherLayer(c, fan, inserting, elapsed)) stackLayer.children.push_back(std::move(*tether));

    // 2. The plate.
    const DuziFanShapes::Plate plate = DuziFanShapes::plate(look);
    const bool darkGlass = look.darkObsidianOrHaloGlass() || look.darkChromeConsoleOrDialGlass();
    const int style = darkGlass || solaris ? static_cast<int>(DuziThemeKind::original) : static_cast<int>(c.design());
    const DuziPaint platePaint =
        look.darkChromeConsoleOrDialGlass() || look.darkCeramicGlass() ? look.darkGlassPaint(c.pieces()) : look.paint;
    if (plate == DuziFanShapes::Plate::signaturePieces) {
        GroupLayer pieces;
        std::vector<bool> movingPiece;
        bool piecesMove = false;
        for (int i = 0; i < static_cast<int>(shapes.size()); ++i) {
            const Path outline = c.pieces().path(shapes[static_cast<std::size_t>(i)], {0, 0, size, size});
            DuziDesignDrawing piece = DuziPlate::plateBody(c, style, platePaint, outline, false, bounds, {0.5, 0}, {0.5, 1});
            DuziSignatureFanSeat signature;
            signature.t = c.state.fanT.value(c.t);
            signature.c = c.state.fanC.value(c.t);
            signature.kind = c.motionOn() && c.tuningOn() ? c.profile().signature : DuziSignature::none;
            signature.index = i;
            signature.count = n;
            const Vec2 icon = DuziFanItems::itemPoint(c, fan, i);
            signature.anchor = size > 0 ? Vec2{icon.x / size + 0.5, icon.y / size + 0.5} : Vec2{0.5, 0.5};
            signature.plain = look.plainGlassCase();
            signature.active = true;
            signature.unit = 0;
            signature.side = size;
            piece = c.pieces().apply(signature, std::move(piece), c.frame);
            movingPiece.push_back(piece.animating);
            piecesMove = piecesMove || piece.animating;
            pieces.children.push_back(std::move(piece.layer));
        }
        // Pieces at rest are kept as one picture: the fan's hover redraws the items over them every
        // frame, and a gradient filled along each outline costs several times the composite of its
        // picture, while the pieces' own pictures, each as wide as its item's box, overlap their
        // neighbours' and would be composited two or three deep where the boxes meet. While the
        // signature plays, a piece at rest keeps its own picture and a moving one is drawn as it goes.
        if (!piecesMove) {
            pieces.key = "fanPlatePiece|" + fanIdentity(fan) + "|all";
        } else {
            for (std::size_t i = 0; i < pieces.children.size(); ++i)
                if (!movingPiece[i])
                    pieces.children[i] = keptAs(std::move(pieces.children[i]), "fanPlatePiece|" + fanIdentity(fan) + '|' + std::to_string(i));
        }
        animating = animating || piecesMove;
        stackLayer.children.push_back(played(inFrame(Layer(std::move(pieces))), plateFade, inserting, elapsed, 0, fallback));
    } else if (plate == DuziFanShapes::Plate::bodyTopToBottom || plate == DuziFanShapes::Plate::bodyOverBounds) {
        DuziDesignDrawing body;
        if (plate == DuziFanShapes::Plate::bodyTopToBottom || !bounds) {
            body = DuziPlate::plateBody(c, style, platePaint, outlines.path, false, bounds, {0.5, 0}, {0.5, 1});
        } else {
            const double k = DuziFanShapes::boundsGradientReach(style);
            body = DuziPlate::plateBody(c, style, platePaint, outlines.path, false, bounds, {0.5, bounds->y},
                                        {0.5, bounds->y + k * bounds->height});
            DuziSignatureFanPlate signature;
            signature.t = c.state.fanT.value(c.t);
            signature.c = c.state.fanC.value(c.t);
            signature.kind = c.motionOn() && c.tuningOn() ? c.profile().signature : DuziSignature::none;
            signature.active = look.liveSignature() && c.tuningOn() && c.profile().signature == DuziSignature::boot &&
                               look.plainGlassCase();
            body = c.pieces().apply(signature, std::move(body), c.frame);
        }
        body.layer = DuziOffscreenPass{look.appearance.edgeFade > 0.001}.body(std::move(body.layer), {0, 0, size, size});
        // On the live ring the plate shows under each item as the item's turn comes.
        if (auto reveal = DuziFanItems::pieceMask(c, fan, shapes, DuziFanItems::Play{inserting, elapsed})) {
            GroupLayer revealed;
            revealed.mask = std::make_shared<const Layer>(std::move(*reveal));
            revealed.children.push_back(std::move(body.layer));
            body.layer = Layer(std::move(revealed));
            animating = true;
        }
        animating = animating || body.animating;
        stackLayer.children.push_back(played(inFrame(std::move(body.layer)), plateFade, inserting, elapsed, 0, fallback));
    }

    // 3. The shade over the fan's glass, in the preview.
    const double shade = DuziFanShapes::fanPlateShade(look);
    if (c.view.isPreview && shade > 0)
        stackLayer.children.push_back(played(inFrame(filled(outlines.path, black(shade))), plateFade, inserting, elapsed, 0, fallback));

    // 4. The dial's tick edge along the fan.
    if (c.design() == DuziThemeKind::dial && n > 0) {
        const auto fanOrigin = fan.origin();
        const double w = g.expansionItemWidth(n, fanOrigin);
        DuziDialTicks ticks;
        ticks.count = n;
        ticks.outer = g.fanOuterRadius(fanOrigin);
        ticks.scale = g.scale;
        for (int i = 0; i < n; ++i) ticks.angles.push_back(fan.centreAngle + (i - (n - 1) / 2.0) * w);
        ticks.thickness = look.appearance.palette == DuziPalette::metalV2 ? 1.3 : look.usesLiquidGlass() ? 2.4 : 1.3;
        ticks.side = size;
        DuziDesignDrawing edge = DuziPlate::dialTicks(c, true, ticks, ticks.outer);
        animating = animating || edge.animating;
        stackLayer.children.push_back(played(std::move(edge.layer), plateFade, inserting, elapsed, 0, fallback));
    }

    // 5. The trace signature's opening traces.
    if (look.liveSignature() && c.profile().signature == DuziSignature::trace) {
        GroupLayer traces;
        for (int i = 0; i < static_cast<int>(shapes.size()); ++i) {
            DuziFanTrace trace{c.state.fanT.value(c.t), c.state.fanC.value(c.t), DuziSignature::trace, i, n,
                               c.pieces().path(shapes[static_cast<std::size_t>(i)], {0, 0, size, size}), g.scale};
            DuziDesignDrawing drawn = c.pieces().draw(trace, c.frame);
            animating = animating || drawn.animating;
            traces.children.push_back(std::move(drawn.layer));
        }
        stackLayer.children.push_back(inFrame(Layer(std::move(traces))));
    }

    // 6. The seats.
    const bool plateHidden = plate == DuziFanShapes::Plate::hidden;
    const bool liveShade = !c.view.isPreview && shade > 0;
    std::vector<Layer> seats;
    seats.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        DuziDesignDrawing seat = DuziFanItems::seat(c, fan, i, shapes, hovered, plateHidden, liveShade, bounds,
                                                    DuziFanItems::Play{inserting, elapsed});
        animating = animating || seat.animating;
        seats.push_back(std::move(seat.layer));
    }
    if (auto surfaces = keptSurfaces(c, fan, stackLayer.children, seats)) stackLayer.children.push_back(std::move(*surfaces));
    for (Layer& seat : seats) stackLayer.children.push_back(std::move(seat));

    // 7. The metal edge of console and dial fans.
    if ((c.design() == DuziThemeKind::console || c.design() == DuziThemeKind::dial) &&
        look.appearance.palette == DuziPalette::metalV2 && n > 0) {
        const double canvas = std::max(size, 8 * g.scale + 2 * g.fanOuterRadius(fan.origin()));
        const double shift = (canvas - size) / 2;
        DuziMetalEdge edge;
        edge.shape = DuziSeatsUnion{shapes}.path({0, 0, canvas, canvas}, c.pieces());
        edge.canvas = canvas;
        edge.fieldSize = 0.3 * canvas;
        edge.width = 1.2 * g.scale;
        edge.bevelJoins = true;
        edge.exposure = 1.0f;
        edge.fringeAmount = 0.12f;
        DuziDesignDrawing drawn = c.pieces().draw(edge, c.frame);
        animating = animating || drawn.animating;
        stackLayer.children.push_back(
            played(moved(std::move(drawn.layer), {origin.x - shift, origin.y - shift}), plateFade, inserting, elapsed, 0, fallback));
    }

    // 8. The halo spill over the fan's items.
    const int hoverConcept = DuziHaloHoverConcept::read(c.state.services().defaults);
    if (look.haloPlainGlowHover(hoverConcept) && n > 1) {
        HaloSpillLayer spill;
        spill.seats = shapes;
        if (hovered && *hovered >= 0 && *hovered < n) spill.lit = *hovered;
        spill.wraps = false;
        spill.side = size;
        spill.scale = g.scale;
        const bool plain = look.appearance.glowColour == DuziGlowColour::slot || look.appearance.glowColour == DuziGlowColour::blue;
        spill.accent = haloAccent(c);
        spill.line = plain ? Rgba{0.96, 0.96, 0.96, 1} : DuziGlowPalette::blendColour({1, 1, 1, 1}, spill.accent, 0.25);
        spill.bloom = plain ? Rgba{0.66, 0.8, 1.0, 1} : spill.accent;
        spill.strength = DuziGlowPalette::hoverStrength(look.appearance.hoverGloss, c.paint().isDark);
        spill.reachScale = 1;
        spill.identity = "spill-fan";
        DuziDesignDrawing drawn = c.pieces().draw(spill, c.frame);
        animating = animating || drawn.animating;
        stackLayer.children.push_back(inFrame(std::move(drawn.layer)));
    }

    // 9. The halo echo over the items around the hovered one.
    const bool haloGlow = c.design() == DuziThemeKind::halo && look.appearance.hoverLook == DuziHoverLook::glow;
    if (haloGlow && hovered) {
        const auto weights = DuziFanShapes::echoWeights(n, *hovered);
        if (!weights.empty()) {
            HaloChargeEcho echo;
            for (const auto& [item, weight] : weights)
                if (item < static_cast<int>(shapes.size())) echo.seats.emplace_back(shapes[static_cast<std::size_t>(item)], weight);
            echo.side = size;
            echo.scale = g.scale;
            echo.glow = hoverConcept == 4;
            const auto choice = look.appearance.glowColour;
            echo.colour = choice == DuziGlowColour::slot || choice == DuziGlowColour::blue
                              ? Rgba{0.9, 0.94, 1.0, 1}
                              : DuziGlowPalette::blendColour({1, 1, 1, 1}, DuziSeatLayers::glowColour(c), 0.45);
            echo.identity = "fan-" + std::to_string(*hovered);
            DuziDesignDrawing drawn = c.pieces().draw(echo, c.frame);
            animating = animating || drawn.animating;
            stackLayer.children.push_back(inFrame(std::move(drawn.layer)));
        }
    }
    return {Layer(std::move(stackLayer)), animating, std::nullopt};
}

DuziDesignDrawing DuziFanLayers::fanGlyphs(const DuziViewContext& c, const DuziExpansion& fan, std::optional<int> hovered,
                                           bool inserting, double elapsed)
{
    GroupLayer glyphs;
    bool animating = false;
    const int n = DuziFanShapes::itemCount(fan);
    for (int i = 0; i < n; ++i) {
        DuziDesignDrawing glyph = DuziFanItems::glyph(c, fan, i, hovered, DuziFanItems::Play{inserting, elapsed});
        animating = animating || glyph.animating;
        glyphs.children.push_back(std::move(glyph.layer));
    }
    return {Layer(std::move(glyphs)), animating, std::nullopt};
}

std::optional<Layer> DuziFanLayers::shownFanLayer(const DuziViewContext& c)
{
    FanPresence& p = presence(c);
    GroupLayer all;
    bool animating = false;
    for (const FanPresence::Leaving& l : p.leaving) {
        DuziDesignDrawing drawn = fanLayer(c, l.fan, std::nullopt, false, c.t - l.since);
        animating = animating || drawn.animating;
        all.children.push_back(std::move(drawn.layer));
    }
    if (p.current) {
        DuziDesignDrawing drawn = fanLayer(c, *p.current, liveHoveredItem(c), true, c.t - p.since);
        animating = animating || drawn.animating;
        all.children.push_back(std::move(drawn.layer));
    }
    if (animating) keepDrawing(c, 1.0 / 30);
    if (all.children.empty()) return std::nullopt;
    return Layer(std::move(all));
}

std::optional<Layer> DuziFanLayers::shownFanGlyphs(const DuziViewContext& c)
{
    // Every design's items get their glyphs here: the seat view draws no glyph of its own, also where
    // the guide designs would have it do so.
    if (c.view.isPreview) return std::nullopt;
    FanPresence& p = presence(c);
    GroupLayer all;
    for (const FanPresence::Leaving& l : p.leaving) all.children.push_back(fanGlyphs(c, l.fan, std::nullopt, false, c.t - l.since).layer);
    if (p.current) all.children.push_back(fanGlyphs(c, *p.current, liveHoveredItem(c), true, c.t - p.since).layer);
    if (all.children.empty()) return std::nullopt;
    return Layer(std::move(all));
}

std::vector<DuziFanLayers::LabelledFan> DuziFanLayers::labelledFans(const DuziViewContext& c)
{
    std::vector<LabelledFan> fans;
    if (c.view.isPreview) {
        if (const auto shown = DuziViewStaging::shownExpansion(c))
            fans.push_back({*shown, std::vector<double>(static_cast<std::size_t>(DuziFanShapes::itemCount(*shown)), 1.0), false});
        return fans;
    }
    const auto labelled = [&](const DuziExpansion& fan, bool inserting, double elapsed) {
        LabelledFan shown{fan, {}, !inserting};
        const int n = DuziFanShapes::itemCount(fan);
        for (int i = 0; i < n; ++i) shown.itemOpacity.push_back(DuziFanItems::labelOpacity(c, fan, i, {inserting, elapsed}));
        return shown;
    };
    const FanPresence& p = presence(c);
    for (const FanPresence::Leaving& l : p.leaving) fans.push_back(labelled(l.fan, false, c.t - l.since));
    if (p.current) fans.push_back(labelled(*p.current, true, c.t - p.since));
    return fans;
}

std::optional<Layer> DuziFanLayers::consoleFanRail(const DuziViewContext& c)
{
    if (c.design() != DuziThemeKind::console) return std::nullopt;
    const auto fan = DuziViewStaging::activeExpansion(c);
    const double opacity = DuziViewLevels::level(c, "fan.rail", fan && DuziFanShapes::itemCount(*fan) > 0 ? 1 : 0, Animation::easeOut(0.18));
    if (!fan || DuziFanShapes::itemCount(*fan) == 0) return std::nullopt;
    const DuziGeometry& g = c.geometry;
    const int n = DuziFanShapes::itemCount(*fan);
    const auto [from, to] = DuziFanShapes::consoleRail(fan->centreAngle, g.expansionItemWidth(n, fan->origin()), n);
    const double side = g.size() + 120 * g.scale;
    // The rail's square sits on whole points (its centre keeps the fraction), so the strips it is cut
    // into meet on whole pixels and share none.
    const Vec2 centre = c.centre();
    const Vec2 corner{std::floor(centre.x - side / 2), std::floor(centre.y - side / 2)};
    const Vec2 mid{centre.x - corner.x, centre.y - corner.y};
    const double radius = g.outerRadius(std::max(g.layerCount - 1, 0)) - 0.8 * g.scale;
    const Rgba light = colourFromHex(c.look.appearance.consoleLight);
    // The rail's strips only fade while the fan stays open: cutting the arc into strips, stroking and
    // masking them are done once per rail and the same strips shown at each frame's opacity, so their
    // kept pictures are found equal by their shared paths rather than by comparing new ones.
    auto& kept = c.state.designStore().entry<KeptRail>("fan|rail");
    const KeptRail::Inputs inputs{from, to, side, mid, radius, light, g.scale};
    if (!kept.inputs || !(*kept.inputs == inputs)) {
        kept.inputs = inputs;
        kept.strips = cutRail(inputs);
    }
    GroupLayer rail;
    rail.children = kept.strips;
    // The strips never overlap, so each takes the rail's opacity itself.
    for (Layer& strip : rail.children) std::get<GroupLayer>(strip.node).opacity = unit(opacity);
    return moved(Layer(std::move(rail)), corner);
}

double DuziFanLayers::dialRatchetDegrees(const DuziViewContext& c)
{
    const DuziDesignProfile& p = c.profile();
    if (!c.motionOn() || !c.tuningOn() || p.ratchetSteps <= 0) return 0;
    std::vector<int> counts;
    for (const auto& layer : c.view.group.layers) counts.push_back(static_cast<int>(layer.slots.size()));
    const int L = std::max(static_cast<int>(DuziGeometry::dialTickAngles(counts).size()), 1);
    const DuziDesignTuning t = c.motion.tuning();
    const double U = p.slotDelay * t.stagger;
    const int layers = static_cast<int>(c.view.group.layers.size());
    const double Z = p.layerDelay * std::max(layers - 1, 0) * t.stagger;
    const double S = std::max(p.mirrorSpan(layers, DuziViewStaging::largestLayerCount(c), t), 0.94 * U + U * (L - 1) + Z);
    const bool hidden = DuziViewStaging::arrivalPhase(c) == DuziArrivalPhase::hidden;
    const bool animates = !hidden || c.view.isLeaving;
    // The live ring's ticks start a whole turn back and ratchet in as the ring arrives.
    if (!c.view.isPreview) c.state.levels.try_emplace("dial.ratchet", Animated<double>(0));
    const double time = DuziViewLevels::level(c, "dial.ratchet", hidden ? 0 : S,
                                              animates && S > 0 ? std::optional(Animation::linear(S)) : std::nullopt);
    return DuziDialRatchet{time, L, U, Z}.rotationDegrees();
}

std::optional<Layer> DuziFanLayers::dialTicks(const DuziViewContext& c)
{
    if (c.design() != DuziThemeKind::dial) return std::nullopt;
    const DuziGeometry& g = c.geometry;
    std::vector<int> counts;
    for (const auto& layer : c.view.group.layers) counts.push_back(static_cast<int>(layer.slots.size()));
    DuziDialTicks ticks;
    ticks.angles = DuziGeometry::dialTickAngles(counts);
    ticks.count = std::max(static_cast<int>(ticks.angles.size()), 1);
    ticks.outer = g.outerRadius(std::max(g.layerCount - 1, 0));
    ticks.scale = g.scale;
    for (int i : DuziSeatPlacement::seatsUnderFan(c, ticks.angles, ticks.count)) ticks.skip.push_back(i);
    const auto& a = c.look.appearance;
    ticks.thickness = a.palette == DuziPalette::metalV2 ? 1.3 : c.look.usesLiquidGlass() ? 2.4 : 1.3;
    ticks.side = g.size();
    DuziDesignDrawing edge = DuziPlate::dialTicks(c, false, ticks, ticks.outer);
    const double turn = dialRatchetDegrees(c);
    if (turn == 0) return std::move(edge.layer);
    GroupLayer turned;
    turned.transform = AffineTransform::rotationAbout(c.centre(), radians(turn));
    turned.children.push_back(std::move(edge.layer));
    return Layer(std::move(turned));
}

std::optional<DuziFanLayers::MarkerTarget> DuziFanLayers::dialMarkerTarget(const DuziViewContext& c, std::optional<int> fanItem)
{
    const DuziGeometry& g = c.geometry;
    const double fanEdge = g.fanOuterRadius(std::nullopt);
    const double last = g.outerRadius(std::max(g.layerCount - 1, 0));
    if (!fanItem) {
        std::optional<DuziSlotIndex> seat = c.look.hovered ? c.look.hovered : c.state.previewHover;
        if (!seat && c.view.isPreview) seat = c.view.selected;
        if (!seat || seat->slot < 0) return std::nullopt;
        if (seat->layer == DuziSlotIndex::expansionLayer) return dialMarkerTarget(c, static_cast<int>(seat->slot));
        const int layer = static_cast<int>(seat->layer), slot = static_cast<int>(seat->slot);
        if (layer < 0 || layer >= static_cast<int>(c.view.group.layers.size())) return std::nullopt;
        const int n = static_cast<int>(c.view.group.layers[static_cast<std::size_t>(layer)].slots.size());
        if (slot >= n) return std::nullopt;
        const bool group = DuziSeatPlacement::expansionFor(c, layer, slot).has_value();
        return MarkerTarget{g.seatPolar(layer, slot, n, false).degrees, group ? fanEdge : last};
    }
    if (c.view.isLeaving) return std::nullopt;
    const auto fan = DuziViewStaging::activeExpansion(c);
    if (!fan) return std::nullopt;
    const int n = DuziFanShapes::itemCount(*fan);
    if (*fanItem < 0 || *fanItem >= n) return std::nullopt;
    return MarkerTarget{g.fanPolar(*fanItem, n, fan->centreAngle, fan->origin()).degrees, fanEdge};
}

std::optional<Layer> DuziFanLayers::dialMarkerLayer(const DuziViewContext& c)
{
    if (c.design() != DuziThemeKind::dial) return std::nullopt;
    const DuziGeometry& g = c.geometry;
    const double rest = g.outerRadius(std::max(g.layerCount - 1, 0));
    std::optional<int> item;
    if (c.view.isPreview) item = c.state.fanHover->item;
    auto target = dialMarkerTarget(c, item);
    if (!target && c.look.hubHovered) target = MarkerTarget{0, rest};
    const bool shown = c.view.isPreview ? c.state.previewPhase != DuziArrivalPhase::hidden : (!c.view.isLeaving && c.state.hasAppeared);
    // The marker lifts out before it turns to a seat beyond its rest, and turns before it settles back
    // in; its motion is kept across frames, remade when the ring's last layer moves its rest.
    auto& motion = c.state.designStore().entry<std::shared_ptr<DuziDialMarkerMotion>>("dial|marker");
    if (!motion || motion->restRadius() != rest) motion = std::make_shared<DuziDialMarkerMotion>(c.t, rest, g.scale);
    motion->follow(c.t, shown,
                   target ? std::optional(DuziDialMarkerTarget{target->degrees, target->radius}) : std::nullopt);
    if (motion->moving(c.t)) keepDrawing(c, 1.0 / 30);
    const double a = motion->angle(c.t);
    const double lift = motion->lift(c.t);
    const double opacity = motion->opacity(c.t);
    const double side = g.size();
    const DuziDialMarker marker{a, rest + lift, g.scale, colourFromHex(c.look.appearance.dialMarker)};
    const auto tri = marker.triangle({side, side});
    Path path;
    path.moveTo({tri[0].x, tri[0].y});
    path.lineTo({tri[1].x, tri[1].y});
    path.lineTo({tri[2].x, tri[2].y});
    path.close();
    const Vec2 centre = c.centre();
    return faded(moved(filled(path, marker.colour), {centre.x - side / 2, centre.y - side / 2}), opacity);
}

std::optional<Layer> DuziFanLayers::previewFans(const DuziViewContext& c)
{
    const auto active = DuziViewStaging::activeExpansion(c);
    const std::optional<DuziSlotIndex> openParent = active ? std::optional(active->parent) : std::nullopt;
    const std::optional<int> hovered = c.state.fanHover->item;
    std::vector<DuziExpansion> fans = allExpansions(c);
    // Solaris fans move with the orbit clock: only the open one is built.
    if (c.design() == DuziThemeKind::solaris)
        std::erase_if(fans, [&](const DuziExpansion& f) { return !openParent || f.parent != *openParent; });
    GroupLayer seats, glyphs;
    bool animating = false;
    for (const DuziExpansion& fan : fans) {
        const bool open = openParent && fan.parent == *openParent;
        const std::string role = "fan.preview." + std::to_string(fan.parent.layer) + "." + std::to_string(fan.parent.slot);
        const double opacity = DuziViewLevels::level(c, role, open ? 1 : 0, Animation::easeOut(0.08));
        // The Solaris tether of the open fan follows its moving moons (the preview's orbit tracks
        // carry it; it is drawn here, under the moons).
        std::optional<Layer> tether;
        if (c.design() == DuziThemeKind::solaris && open) tether = tetherLayer(c, fan, true, 1e9);
        DuziDesignDrawing layer = fanLayer(c, fan, open ? hovered : std::nullopt);
        animating = animating || layer.animating;
        if (tether) layer.layer = stack({std::move(*tether), std::move(layer.layer)});
        seats.children.push_back(faded(std::move(layer.layer), opacity));
        glyphs.children.push_back(faded(fanGlyphs(c, fan, open ? hovered : std::nullopt).layer, opacity));
    }
    if (animating) keepDrawing(c, 1.0 / 30);
    GroupLayer all;
    all.children.push_back(Layer(std::move(seats)));
    // The ceramic glow under the hovered item.
    if (hovered && c.design() == DuziThemeKind::ceramic && !c.look.hubHovered &&
        c.look.appearance.hoverLook == DuziHoverLook::glow) {
        const auto glow = DuziHubGlyphLayers::hoverGlowMeasures(c);
        if (glow.strength > 0.001)
            if (auto layer = DuziSeatLayers::hoverGlow(c, DuziSlotIndex{DuziSlotIndex::expansionLayer, *hovered}, false,
                                                       glow.strength, glow.spread, glow.radius))
                all.children.push_back(std::move(*layer));
    }
    all.children.push_back(Layer(std::move(glyphs)));
    if (auto button = DuziPreviewEditing::fanItemRemoveButton(c)) all.children.push_back(std::move(*button));
    return Layer(std::move(all));
}

std::optional<Box> DuziFanLayers::fanReach(const DuziViewContext& c)
{
    if (!c.view.isPreview || !c.view.onPreviewFanReach || c.design() == DuziThemeKind::solaris) return std::nullopt;
    const auto fan = DuziViewStaging::activeExpansion(c);
    if (!fan || DuziFanShapes::itemCount(*fan) == 0) return std::nullopt;
    const DuziGeometry& g = c.geometry;
    const int n = DuziFanShapes::itemCount(*fan);
    const double span = g.expansionItemWidth(n, fan->origin()) * n;
    return DuziFanShapes::reachBox(fan->centreAngle - span / 2, span, g.expansionInnerRadius(), g.fanOuterRadius(fan->origin()));
}

} // namespace vorn
