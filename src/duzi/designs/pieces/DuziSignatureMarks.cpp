#include "duzi/designs/pieces/DuziSignatureMarks.h"

#include "base/ShortNumber.h"
#include "duzi/designs/DuziSignatureCurves.h"
#include "duzi/designs/DuziSignatureFrame.h"
#include "toolkit/layer/KeptMemo.h"
#include "toolkit/layer/KeptPathBytes.h"
#include "duzi/designs/pieces/StraightCubics.h"
#include "toolkit/layer/MeasuredPath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace vorn {

namespace {

using namespace sig;

constexpr double kDegree = std::numbers::pi / 180;

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

Rgba withAlpha(Rgba colour, double alpha) { return Rgba{colour.red, colour.green, colour.blue, colour.alpha * clamp01(alpha)}; }

// Six significant digits a channel (see shortNumber): every boot lamp names its kept rasters with it
// each frame, all in the one light, so the last colour's text is kept (per thread) and written again
// only for another colour (or one that is not a number, which equals no colour).
const std::string& colourKey(Rgba colour)
{
    thread_local KeptMemo<Rgba, std::string> kept("boot lamp colour names", 1);
    return kept.get(colour, [&] {
        return shortNumber(colour.red) + ',' + shortNumber(colour.green) + ',' + shortNumber(colour.blue) + ',' +
               shortNumber(colour.alpha);
    });
}

// An opacity in the 256ths Qt draws opacities in, rounded as Qt rounds them: the same pixels, and a
// fade's long tail (a lamp's flash decays for most of a second) changes the layer only when it changes
// a pixel, so frames in between redraw nothing for it.
double drawnOpacity(double opacity) { return std::round(clamp01(opacity) * 256) / 256; }

Layer sonarLayer(const DuziSignatureOverlay& overlay)
{
    const double sweep = sonarSweep(overlay.t, overlay.c);
    // No seam at twelve o'clock: hidden before the sweep has moved and once it has come round.
    if (!(sweep > 0.5 && sweep < 359.5)) return Layer{};
    const double r = overlay.radius;
    if (!(r > 0) || !allFinite({overlay.side})) return Layer{};
    const Vec2 centre{overlay.side / 2, overlay.side / 2};
    const Rgba clear = withAlpha(overlay.tint, 0);
    AngularGradient glow{{{0, clear},
                          {0.78, clear},
                          {0.94, withAlpha(overlay.tint, 0.28)},
                          {0.994, withAlpha(overlay.tint, 0.95)},
                          {0.9965, clear},
                          {1, clear}},
                         centre, 0, 2 * std::numbers::pi};
    // One disc, rasterised once and turned with the sweep. Only its wedge from 0.78 of the turn on is
    // lit, so only that wedge is filled: the raster (drawn turned every frame) holds just its box.
    Path wedge;
    wedge.moveTo(centre);
    wedge.addArc(centre, r, 0.78 * 2 * std::numbers::pi, 2 * std::numbers::pi);
    wedge.close();
    GroupLayer disc;
    disc.key = "signature.sonar|" + std::to_string(r) + '|' + std::to_string(overlay.side) + '|' + colourKey(overlay.tint);
    disc.children.push_back(ShapeLayer{std::move(wedge), Fill(glow), std::nullopt});
    disc.transform = AffineTransform::rotationAbout(centre, (sweep - 90 + 3.6) * kDegree);
    disc.blendMode = BlendMode::plusLighter;
    return disc;
}

Layer glintLayer(const DuziSignatureOverlay& overlay)
{
    const double head = glintHead(overlay.t);
    const double p = clamp01(head / 360);
    const bool sweeping = !(overlay.c > 0) && overlay.t < 1.55 && head < 360;
    double trail = 0;
    if (!(overlay.c > 0)) trail = sweeping ? 0.5 : 0.5 * (1 - clamp01(2 * (overlay.t - 0.7980073782644131)));
    const double headOpacity = sweeping ? 0.95 : 0;
    if (trail <= 0 && headOpacity <= 0) return Layer{};
    if (!(overlay.radius > 0) || !allFinite({overlay.side})) return Layer{};
    const double u = overlay.radius / 123;
    const Vec2 centre{overlay.side / 2, overlay.side / 2};
    const double r = overlay.radius * 121.8 / 123; // the circle framed to that square
    const double top = -std::numbers::pi / 2;
    // The trims run clockwise from twelve o'clock as shares of the turn.
    const auto arc = [&](double from, double to) {
        Path path;
        if (to > from) path.addArc(centre, r, top + from * 2 * std::numbers::pi, top + to * 2 * std::numbers::pi);
        return path;
    };
    GroupLayer group;
    if (trail > 0 && p >= 1 && !sweeping && 1.4 * u > 1) {
        // Once the head has gone round, the trail stays where it stopped and only fades, for about half
        // a second: it is stroked once, kept, and composited at its opacity, instead of over a quarter
        // of the ring's circle being stroked again every frame for the same outline. A trail a point
        // wide or less (on a ring of radius under 88 points) is stroked as before: Qt draws lines
        // that thin with a pixel-wide pen that blends its segments' ends twice, and kept at full
        // strength they would meet there up to six levels brighter than stroked at the fade.
        GroupLayer kept;
        kept.key = "signature.glintTrail|" + std::to_string(overlay.radius) + '|' + std::to_string(overlay.side);
        kept.opacity = drawnOpacity(trail);
        kept.children.push_back(ShapeLayer{arc(std::max(p - 0.28, 0.0), p), std::nullopt, Stroke{Fill(Rgba{1, 1, 1, 1}), 1.4 * u}});
        group.children.push_back(std::move(kept));
    } else if (trail > 0 && p > 0) {
        Stroke stroke{Fill(Rgba{1, 1, 1, trail}), 1.4 * u};
        group.children.push_back(ShapeLayer{arc(std::max(p - 0.28, 0.0), p), std::nullopt, stroke});
    }
    if (headOpacity > 0 && p > 0) {
        Stroke stroke{Fill(Rgba{1, 1, 1, headOpacity}), 2.2 * u, LineCap::round};
        group.children.push_back(ShapeLayer{arc(std::max(p - 0.05, 0.0), p), std::nullopt, stroke});
    }
    if (group.children.empty()) return Layer{};
    return group;
}

// A growing trace's glow is cut at this many equal stretches of its outline: the glow of the stretches
// the line has passed is one kept raster (blurred once per stretch passed), and only the stretch at
// the moving tip is blurred again each frame, so a frame blurs a sixteenth of the outline, not all of
// it. Sixteen rather than eight took a sixth off a growing frame for about 9 MB more kept glow on a
// ring of 36 seats; thirty-two took little more off for twice that again.
constexpr int kTraceStretches = 16;

Path dot(Vec2 centre, double radius) { return Path::circle(centre, radius); }

std::optional<Vec2> firstPoint(const Path& path)
{
    if (path.isEmpty()) return std::nullopt;
    return path.elements().front().points[0];
}

std::optional<Vec2> lastPoint(const Path& path)
{
    for (auto it = path.elements().rbegin(); it != path.elements().rend(); ++it) {
        switch (it->verb) {
        case PathElement::Verb::move:
        case PathElement::Verb::line: return it->points[0];
        case PathElement::Verb::quad: return it->points[1];
        case PathElement::Verb::cubic: return it->points[2];
        case PathElement::Verb::close: break;
        }
    }
    return std::nullopt;
}

// The glow of a stretch of outline: the line's shape in white, blurred at a reduced raster (it is soft
// anyway). The kept part and the tip meet with butt ends, so where they join no stroke is counted
// twice; the trace's two real ends get their round caps as dots.
GroupLayer glowStretch(const Path& part, double width, double scale, bool startCap, bool tipCap)
{
    GroupLayer glow;
    glow.blurRadius = 2.6 * scale;
    glow.rasterScale = 0.5;
    const Fill white(Rgba{1, 1, 1, 1});
    if (part.isEmpty()) return glow;
    glow.children.push_back(ShapeLayer{part, std::nullopt, Stroke{white, width, LineCap::butt, LineJoin::round}});
    if (startCap)
        if (const auto p = firstPoint(part)) glow.children.push_back(ShapeLayer{dot(*p, width / 2), white, std::nullopt});
    if (tipCap)
        if (const auto p = lastPoint(part)) glow.children.push_back(ShapeLayer{dot(*p, width / 2), white, std::nullopt});
    return glow;
}

// The glow at the moving tip is the glow of its stretch up to the nearest of this many steps of the
// stretch, each a kept raster: the tip's own glow was blurred again every frame for every seat, and a
// slowing tip (the last third of the growth) moves less than a step a frame. The glow's end is then at
// most half a step (a 128th of the outline) from the line's tip, well inside the glow's own blur.
constexpr int kTipSteps = 4;

// An outline's passed parts and its stretches, with the name their kept rasters go by. Trimming
// measures every curve of the path along its length, and a growing trace asks for the same parts of
// every seat each frame, so they are cut once per outline and kept for the next frames (trees are built
// on the main thread only). A frame then trims only the stretch at the tip, a few curves, not the
// whole outline.
struct TraceStretches {
    Path shape;
    std::string id;
    Box bounds; // the outline's control bounds: its paint's axis and the seat's reach are measured on them
    std::array<Path, kTraceStretches> upTo;    // [k]: the outline up to the end of stretch k − 1
    std::array<Path, kTraceStretches> stretch; // [k]: stretch k alone
    std::array<std::array<Path, kTipSteps>, kTraceStretches> tip; // [k][j]: stretch k up to step j + 1
    // The outline measured once: a frame's line is trimmed from it without measuring it again.
    MeasuredPath measured;
};

TraceStretches makeStretches(const Path& shape, std::size_t hash)
{
    TraceStretches made;
    made.shape = shape;
    made.id = std::to_string(hash);
    made.bounds = shape.controlBounds();
    made.measured = MeasuredPath(shape);
    for (int k = 0; k < kTraceStretches; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (k > 0) made.upTo[i] = made.measured.trimmed(0, double(k) / kTraceStretches);
        made.stretch[i] = made.measured.trimmed(double(k) / kTraceStretches, double(k + 1) / kTraceStretches);
        for (int j = 1; j <= kTipSteps; ++j)
            made.tip[i][static_cast<std::size_t>(j - 1)] = j == kTipSteps ? made.stretch[i] : made.stretch[i].trimmed(0, double(j) / kTipSteps);
    }
    return made;
}

// An outline's parts are kept under the outline itself (its hash first, which tells most outlines apart
// at once).
struct TraceOutline {
    std::size_t hash = 0;
    Path shape{};
    friend bool operator==(const TraceOutline&, const TraceOutline&) = default;
};

std::size_t traceStretchesBytes(const TraceOutline&, const TraceStretches& made)
{
    std::size_t elements = 2 * made.shape.elements().size(); // the outline, and as measured
    for (std::size_t k = 0; k < made.stretch.size(); ++k) {
        elements += made.upTo[k].elements().size() + made.stretch[k].elements().size();
        for (const Path& tip : made.tip[k]) elements += tip.elements().size();
    }
    return sizeof(TraceOutline) + sizeof(TraceStretches) + elements * sizeof(PathElement);
}

const TraceStretches& stretchesOf(const Path& shape)
{
    // A ring has a few dozen outlines; a bound keeps outlines of rings long gone from piling up.
    thread_local KeptMemo<TraceOutline, TraceStretches> known("trace line parts", 256, traceStretchesBytes);
    const std::size_t hash = std::hash<Path>{}(shape);
    return known.get(TraceOutline{hash, shape}, [&] { return makeStretches(shape, hash); });
}

// The seat's scale the line follows: about `anchor` by `factor`. `holds`: the next frame has the same
// scale, so a raster of the line made at it is drawn again.
struct LineScale {
    Vec2 anchor{};
    double factor = 1;
    bool holds = true;

    Vec2 map(Vec2 p) const { return {anchor.x + (p.x - anchor.x) * factor, anchor.y + (p.y - anchor.y) * factor}; }
};

Path scaledPath(const Path& path, const LineScale& scale)
{
    if (scale.factor == 1) return path;
    Path out;
    out.fillRule = path.fillRule;
    for (const PathElement& e : path.elements()) {
        switch (e.verb) {
        case PathElement::Verb::move: out.moveTo(scale.map(e.points[0])); break;
        case PathElement::Verb::line: out.lineTo(scale.map(e.points[0])); break;
        case PathElement::Verb::quad: out.quadTo(scale.map(e.points[0]), scale.map(e.points[1])); break;
        case PathElement::Verb::cubic: out.cubicTo(scale.map(e.points[0]), scale.map(e.points[1]), scale.map(e.points[2])); break;
        case PathElement::Verb::close: out.close(); break;
        }
    }
    return out;
}

// The line's stroke over `part` at the seat's scale, in the line's paint at `opacity`: round-capped and
// round-joined, its straight pieces drawn as lines (see withStraightCubicsAsLines).
ShapeLayer lineStroke(const Path& part, const Box& box, double opacity, double width, const LineScale& scale)
{
    const LinearGradient paint{{{0, Rgba{1, 1, 1, opacity}}, {1, Rgba{0.6, 0.6, 0.6, opacity}}},
                               scale.map({box.x, box.y}),
                               scale.map({box.x, box.y + box.height})};
    return ShapeLayer{withStraightCubicsAsLines(scaledPath(part, scale)), std::nullopt,
                      Stroke{Fill(paint), width * scale.factor, LineCap::round, LineJoin::round}};
}

// Whether a line along `shape` shows in frame `f`: asked before its outline's parts are made.
bool traceDrawn(const Path& shape, const DuziSignatureFrame& f) { return clamp01(f.traceOpacity) > 0 && f.traceProgress > 0 && !shape.isEmpty(); }

// The line along an outline: drawn as far as the frame's progress, white at the top fading to a light
// grey at the bottom, with a white glow under it that fades with the square of the line's opacity.
// The line's opacity goes into its paint, so it is stroked straight onto the seat, as crisp as the
// outline under the seat's scale. The glow, blurred anyway, is kept: whole once the line is whole, in
// stretches while it grows. Once whole, the line only fades, and stroking whole outlines every frame
// cost each seat a tenth of a millisecond: it is kept while the seat's scale holds, stroked at that
// scale rather than drawn under it so the raster is copied, not resampled (a raster made while the
// scale moves would serve one frame). While it grows it is stroked every frame: parts kept apart would
// each anti-alias the fringe where they meet. Its callers have asked traceDrawn.
Layer traceLayer(const TraceStretches& stretches, double scale, const DuziSignatureFrame& f, const LineScale& seat)
{
    const Path& shape = stretches.shape;
    const double opacity = clamp01(f.traceOpacity);
    if (!allFinite({scale, seat.factor})) return Layer{};
    const double progress = std::min(f.traceProgress, 1.0);
    const Box& box = stretches.bounds;
    const double width = 1.6 * scale;
    const double glowOpacity = 0.36 * opacity * opacity;
    const std::string id = stretches.id + '|' + std::to_string(scale);
    const AffineTransform seatScale =
        seat.factor == 1 ? AffineTransform{} : AffineTransform::scalingAbout(seat.anchor, seat.factor);

    GroupLayer glows;
    Path trimmed;
    const Path* line = &shape;
    if (progress >= 1) {
        GroupLayer glow;
        glow.blurRadius = 2.6 * scale;
        glow.rasterScale = 0.5;
        glow.children.push_back(ShapeLayer{shape, std::nullopt, Stroke{Fill(Rgba{1, 1, 1, 1}), width, LineCap::round, LineJoin::round}});
        glow.key = "signature.traceGlow|" + id;
        glow.opacity = glowOpacity;
        glows = std::move(glow);
        if (seat.holds) {
            GroupLayer kept;
            kept.children.push_back(lineStroke(shape, box, 1, width, seat));
            kept.key = "signature.traceLine|" + id + '|' + std::to_string(seat.factor);
            kept.opacity = opacity;
            glows.transform = seatScale;
            GroupLayer group;
            group.children.push_back(std::move(glows));
            group.children.push_back(std::move(kept));
            return group;
        }
    } else {
        const int passed = std::clamp(static_cast<int>(std::floor(progress * kTraceStretches)), 0, kTraceStretches - 1);
        // The line is the whole outline's trim up to the tip, as one curve: cut where a stretch ends,
        // its curve would be flattened in other places and its edge would shift by a tenth of a pixel.
        // The tip's glow, blurred anyway, is its stretch up to the nearest step, kept.
        trimmed = stretches.measured.trimmed(0, progress);
        if (trimmed.isEmpty()) return Layer{};
        line = &trimmed;
        const double within = std::min(progress * kTraceStretches - passed, 1.0);
        const int step = std::clamp(static_cast<int>(std::lround(within * kTipSteps)), 0, kTipSteps);
        if (passed > 0) {
            GroupLayer glow = glowStretch(stretches.upTo[static_cast<std::size_t>(passed)], width, scale, true, false);
            glow.key = "signature.traceGlow|" + id + '|' + std::to_string(passed);
            glow.opacity = glowOpacity;
            glows.children.push_back(std::move(glow));
        }
        if (step > 0) {
            const Path& tipPart = stretches.tip[static_cast<std::size_t>(passed)][static_cast<std::size_t>(step - 1)];
            GroupLayer tip = glowStretch(tipPart, width, scale, passed == 0, true);
            tip.key = "signature.traceTip|" + id + '|' + std::to_string(passed) + '|' + std::to_string(step);
            tip.opacity = glowOpacity;
            glows.children.push_back(std::move(tip));
        }
    }
    GroupLayer group;
    group.transform = seatScale;
    group.children.push_back(std::move(glows));
    group.children.push_back(lineStroke(*line, box, opacity, width, LineScale{}));
    return group;
}

Layer keyedFade(Layer content, std::string key, double opacity)
{
    GroupLayer group;
    group.key = std::move(key);
    group.opacity = drawnOpacity(opacity);
    group.children.push_back(std::move(content));
    return group;
}

} // namespace

Layer signatureOverlayLayer(const DuziSignatureOverlay& overlay)
{
    if (!allFinite({overlay.t, overlay.c, overlay.radius})) return Layer{};
    switch (overlay.kind) {
    case DuziSignature::sonar: return sonarLayer(overlay);
    case DuziSignature::glint: return glintLayer(overlay);
    default: return Layer{};
    }
}

Layer traceLineLayer(const DuziTraceLine& line)
{
    if (!allFinite({line.side}) || !DuziSignatureFrame::ringTraceShows(line.t, line.c)) return Layer{};
    const DuziSignatureFrame f = DuziSignatureFrame::trace(line.t, line.c);
    if (!traceDrawn(line.shape, f)) return Layer{};
    // In the seat's own steps, so the line stays on the seat's outline. Opening, the scale holds while
    // a frame later (at 120 Hz) it is the same step; closing, it moves every frame.
    LineScale seat;
    seat.anchor = {line.anchor.x * line.side, line.anchor.y * line.side};
    // Snapped to 1 as the seat's own scale is, the outline being the seat's.
    // The outline's parts and bounds, kept from the frames before.
    const TraceStretches& stretches = stretchesOf(line.shape);
    const double reach = signatureReach(stretches.bounds, seat.anchor);
    seat.factor = signatureShownScale(f.seatScale, reach);
    seat.holds = !(line.c > 0) && signatureShownScale(DuziSignatureFrame::trace(line.t + 1.0 / 120, 0).seatScale, reach) == seat.factor;
    return traceLayer(stretches, line.scale, f, seat);
}

Layer fanTraceLayer(const DuziFanTrace& trace)
{
    if (!allFinite({trace.t, trace.c})) return Layer{};
    const DuziSignatureFrame f = DuziSignatureFrame::fan(trace.kind, trace.index, trace.count, trace.t, trace.c);
    if (!traceDrawn(trace.shape, f)) return Layer{};
    return traceLayer(stretchesOf(trace.shape), trace.scale, f, LineScale{});
}

Path bootArcPath(Vec2 centre, double from, double to, double radius)
{
    Path path;
    if (!allFinite({centre.x, centre.y, from, to, radius}) || !(radius > 0) || !(to > from)) return path;
    path.addArc(centre, radius, from * kDegree, to * kDegree);
    return path;
}

namespace {

// A lamp's arc is the same every frame it shows: the arcs of the last few dozen lamps are kept (a ring of
// three layers of twelve has 36), so a frame copies each instead of working out its curve again.
const Path& keptBootArc(Vec2 centre, double from, double to, double radius)
{
    struct Key {
        Vec2 centre;
        double from, to, radius;
        bool operator==(const Key&) const = default;
    };
    thread_local KeptMemo<Key, Path> kept("boot lamp arcs", 48, keptPathBytes<Key>);
    return kept.get(Key{centre, from, to, radius}, [&] { return bootArcPath(centre, from, to, radius); });
}

} // namespace

Layer bootLampLayer(const DuziBootLamp& lamp)
{
    if (!allFinite({lamp.side, lamp.from, lamp.to, lamp.inset})) return Layer{};
    // Not lit yet, or gone dark.
    if (!DuziSignatureFrame::bootLampLit(lamp.fan, lamp.layer, lamp.index, lamp.t, lamp.c)) return Layer{};
    const double delay = lamp.fan ? 0.07 * lamp.index : bootDelay(lamp.layer, lamp.index);
    const DuziSignatureFrame f = DuziSignatureFrame::boot(lamp.t - delay);
    const std::string id = std::string(lamp.fan ? "fan" : "ring") + '|' + std::to_string(lamp.layer) + '|' +
                           std::to_string(lamp.index) + '|' + colourKey(lamp.light);
    GroupLayer group;
    if (drawsAtOpacity(f.lampFlash) && !lamp.shape.isEmpty())
        group.children.push_back(
            keyedFade(ShapeLayer{lamp.shape, Fill(lamp.light), std::nullopt}, "signature.flash|" + id, f.lampFlash));
    if (drawsAtOpacity(f.arcOpacity)) {
        const Path& arc = keptBootArc({lamp.side / 2, lamp.side / 2}, lamp.from + lamp.inset, lamp.to - lamp.inset, lamp.radius);
        if (!arc.isEmpty())
            group.children.push_back(keyedFade(ShapeLayer{arc, std::nullopt, Stroke{Fill(lamp.light), lamp.lineWidth}},
                                               "signature.arc|" + id, f.arcOpacity));
    }
    if (group.children.empty()) return Layer{};
    return group;
}

Layer bootCentreLayer(const DuziBootCentreDuzi& ring)
{
    if (!allFinite({ring.t, ring.c, ring.side, ring.lineWidth})) return Layer{};
    const double opacity = bootCentreOpacity(ring.t, ring.c);
    const double r = ring.side / 2 - ring.lineWidth / 2;
    if (!drawsAtOpacity(opacity) || !(r > 0)) return Layer{};
    return keyedFade(ShapeLayer{Path::circle({ring.side / 2, ring.side / 2}, r), std::nullopt, Stroke{Fill(ring.colour), ring.lineWidth}},
                     "signature.bootCentre|" + std::to_string(ring.side) + '|' + colourKey(ring.colour), opacity);
}

bool isSignatureMark(const DuziDesignView& view)
{
    return std::holds_alternative<DuziSignatureOverlay>(view) || std::holds_alternative<DuziTraceLine>(view) ||
           std::holds_alternative<DuziFanTrace>(view) || std::holds_alternative<DuziBootLamp>(view) ||
           std::holds_alternative<DuziBootCentreDuzi>(view);
}

Layer drawSignatureMark(const DuziDesignView& view)
{
    if (const auto* v = std::get_if<DuziSignatureOverlay>(&view)) return signatureOverlayLayer(*v);
    if (const auto* v = std::get_if<DuziTraceLine>(&view)) return traceLineLayer(*v);
    if (const auto* v = std::get_if<DuziFanTrace>(&view)) return fanTraceLayer(*v);
    if (const auto* v = std::get_if<DuziBootLamp>(&view)) return bootLampLayer(*v);
    if (const auto* v = std::get_if<DuziBootCentreDuzi>(&view)) return bootCentreLayer(*v);
    return Layer{};
}

} // namespace vorn
