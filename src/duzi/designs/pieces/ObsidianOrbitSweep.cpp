#include "duzi/designs/pieces/ObsidianOrbitSweep.h"

#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/designs/pieces/DuziOrnamentLevel.h"

#include "toolkit/layer/KeptMemo.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vorn {

using namespace ornament;

namespace {
// Kept pieces per arc. A piece behind the growing tip is whole and stays one raster; only the piece at the
// tip is drawn again each frame. Small pieces keep that redraw small (and under the height at which Qt
// hands a fill to its thread pool, which costs more than the fill).
constexpr int kObsidianGlowPieces = 8;
constexpr int kObsidianLinePieces = 24;
// The tip moves in steps of this many points: below what the eye can tell, it spares the redraws of the
// curve's long slow tail, where the tip creeps by hundredths of a point a frame.
constexpr double kObsidianTipStep = 0.25;
// The glow is blurred over about three points, so its tip can move in whole points.
constexpr double kObsidianGlowTipStep = 1;

// How far (points) a growing line's piece reaches back over the one before it. Where two antialiased
// ends meet in one pixel, each drawn over the other covers less than the whole line would; reaching
// back a little about halves that dip, and stays under the brightening a wider overlap would give.
constexpr double kObsidianLineOverlap = 0.2;

// The arc's pieces from its start to `grown` (0 … 1) of its sweep, `pieces` per sweep, each drawn by `draw`;
// each after the first starts `overlap` points back. The whole pieces are kept under their keys; the piece
// the tip is in changes with nearly every frame and is drawn straight into the frame: kept, its picture
// would be cleared, drawn, searched for its drawn rows and composited, to be shown once.
// `built` holds the arc's whole pieces made so far for this look, by index: a whole piece is the same
// layer on every frame after it is first whole, and is copied from there rather than made again.
template <typename Draw>
void addArcPieces(std::vector<Layer>& into, std::vector<Layer>& built, Vec2 centre, double radius, double from, double direction,
                  double grown, int pieces, const std::string& key, const Draw& draw, double overlap = 0)
{
    const double step = kObsidianArcSweep / pieces;
    for (int q = 0; q < pieces; ++q) {
        const double end = std::min(grown * kObsidianArcSweep, (q + 1) * step);
        if (!(end > q * step)) break; // the tip has not reached this piece yet
        const bool whole = grown >= 1 || end >= (q + 1) * step;
        const auto index = static_cast<std::size_t>(q);
        if (whole && index < built.size()) {
            into.push_back(built[index]);
            continue;
        }
        const double start = q == 0 ? 0 : q * step - overlap / radius;
        Path piece = Path().addArc(centre, radius, from + direction * start, from + direction * end);
        if (whole) {
            into.push_back(keyed(key + std::to_string(q), {draw(std::move(piece))}));
            if (index == built.size()) built.push_back(into.back());
        } else {
            into.push_back(draw(std::move(piece)));
        }
    }
}

// The whole pieces made for a look (see addArcPieces), a circle's glow and line each way: four lists a
// circle, filled in as the arcs grow. Kept under the whole look and its circles.
struct ObsidianSweepLook {
    ObsidianOrbitSweep sweep{};
    std::vector<ObsidianSweepDuzi> circles{};
    friend bool operator==(const ObsidianSweepLook&, const ObsidianSweepLook&) = default;
};
using ObsidianBuiltPieces = std::shared_ptr<std::vector<std::vector<Layer>>>;
} // namespace

Path obsidianOrbitArcPath(Vec2 centre, double radius, double from, double direction)
{
    if (!std::isfinite(radius) || !(radius > 0) || !std::isfinite(from) || !std::isfinite(direction)) return Path();
    return Path().addArc(centre, radius, from, from + (direction < 0 ? -1 : 1) * kObsidianArcSweep);
}

std::vector<ObsidianSweepDuzi> obsidianSweepCircles(const std::vector<double>& radii)
{
    std::vector<ObsidianSweepDuzi> circles;
    circles.reserve(radii.size());
    for (std::size_t i = 0; i < radii.size(); ++i)
        circles.push_back({radii[i], i % 2 == 0 ? 0.8 : 1.2, 0.3 * static_cast<double>(i)});
    return circles;
}

Layer obsidianOrbitSweepLayer(const ObsidianOrbitSweep& sweep, const std::vector<ObsidianSweepDuzi>& circles,
                              const std::vector<double>& progress)
{
    const double s = sweep.scale;
    const double side = sweep.side;
    if (!std::isfinite(s) || !(s > 0) || !std::isfinite(side) || !(side > 0) || !std::isfinite(sweep.angle)) return Layer{};
    const Vec2 c{side / 2, side / 2};
    const double a = unit(sweep.strength);
    thread_local KeptMemo<ObsidianSweepLook, ObsidianBuiltPieces> kept("obsidian sweep pieces", 2);
    const ObsidianBuiltPieces built = kept.get(ObsidianSweepLook{sweep, circles}, [&] {
        return std::make_shared<std::vector<std::vector<Layer>>>(4 * circles.size());
    });
    GroupLayer all;
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const ObsidianSweepDuzi& circle = circles[i];
        if (!std::isfinite(circle.radius) || !(circle.radius > 0)) continue;
        const double length = circle.radius * kObsidianArcSweep;
        const double wanted = unit(i < progress.size() ? progress[i] : 0);
        // Only a whole line counts as grown: rounded to a step, a nearly grown one could pass for it, or a
        // grown one fall short of it and keep its joins.
        const double grown =
            wanted >= 1 ? 1 : std::min(std::round(wanted * length / kObsidianTipStep) * kObsidianTipStep / length, 1 - 1e-9);
        // The glow stays in pieces when grown, so it is whole once within half a step of whole, as any other
        // step is taken: held a hair short until the curve ends instead, its last pieces would differ by that
        // hair in the frame the line closes and be blurred again, in the frame that already draws the whole
        // closed line.
        const double glowGrown = wanted >= 1 || (1 - wanted) * length <= kObsidianGlowTipStep / 2
                                     ? 1
                                     : std::min(std::round(wanted * length / kObsidianGlowTipStep) * kObsidianGlowTipStep / length, 1.0);
        if (grown <= 0) continue;
        const std::string key = "obsidian.sweep|" + sweep.identity + "|" + std::to_string(i);
        GroupLayer drawn;
        std::vector<Layer> lines;
        const Fill glow = withAlpha(sweep.glow, 0.22 * a);
        const Fill line = withAlpha(sweep.colour, 0.75 * a);
        for (const double d : {-1.0, 1.0}) {
            const std::string way = d < 0 ? "-" : "+";
            std::vector<Layer>* const arcs = &(*built)[4 * i + (d < 0 ? 0 : 2)]; // its glow's, then its line's
            // Pieces of the glow meet end to end before the blur, so together they blur as the whole arc.
            // The glow is soft enough for a third of the pixels: the tip's piece is blurred at that third and
            // scaled up straight into the frame.
            addArcPieces(drawn.children, arcs[0], c, circle.radius, sweep.angle, d, glowGrown, kObsidianGlowPieces, key + "|glow|" + way,
                         [&](Path piece) { return Layer(blurred({strokedCurve(std::move(piece), glow, 4 * s)}, 2.2 * s, 0.35)); });
            // A grown line is one stroke, with no joins; while it grows it is drawn in pieces. A circle that
            // closes while a later one still grows is kept as a picture: the growing tip's redraws meet the
            // whole circle's bounds and would stroke it again frame after frame. The last circle to close
            // is drawn straight (see below).
            if (grown >= 1 && i + 1 < circles.size())
                lines.push_back(keyed(key + "|line|whole|" + way,
                                      {strokedCurve(obsidianOrbitArcPath(c, circle.radius, sweep.angle, d), line, circle.width * s)}));
            else if (grown >= 1)
                lines.push_back(strokedCurve(obsidianOrbitArcPath(c, circle.radius, sweep.angle, d), line, circle.width * s));
            else
                addArcPieces(lines, arcs[1], c, circle.radius, sweep.angle, d, grown, kObsidianLinePieces, key + "|line|" + way,
                             [&](Path piece) { return strokedCurve(std::move(piece), line, circle.width * s); }, kObsidianLineOverlap);
        }
        // The last circle's grown line is drawn straight, not kept: its kept picture would span the whole
        // circle, fresh memory of several megabytes made in the frame the line closes (a frame that already
        // draws the whole circle again), while after it nothing in the sweep moves and the stroke is drawn
        // again only where something under or over it changed.
        for (Layer& piece : lines) drawn.children.push_back(std::move(piece));
        all.children.push_back(std::move(drawn));
    }
    return all;
}

DuziDesignDrawing drawObsidianOrbitSweep(const ObsidianOrbitSweep& sweep, const DuziDesignFrame& frame)
{
    const std::vector<ObsidianSweepDuzi> circles = obsidianSweepCircles(sweep.rings);
    std::vector<double> progress;
    progress.reserve(circles.size());
    bool animating = false;
    const std::string identity =
        "obsidian.sweep|" + (sweep.identity.empty() ? keyOf({sweep.angle}) : sweep.identity);
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const Animation grow = Animation::timingCurve(0.3, 0.6, 0.2, 1.0, kObsidianSweepDuration).delayed(sweep.together ? 0 : circles[i].delay);
        const DuziOrnamentLevel level = duziOrnamentLevel(frame, identity + "|" + std::to_string(i), 1, grow, 0.0);
        progress.push_back(level.value);
        animating = animating || level.animating;
    }
    return {obsidianOrbitSweepLayer(sweep, circles, progress), animating, std::nullopt};
}

Shadow obsidianHubShadow(const ObsidianHubHoverFeel& feel, double level)
{
    const double k = unit(level);
    const double scale = finiteOr(feel.scale, 1);
    return Shadow{Rgba{0, 0, 0, feel.isDark ? 0.5 * k : 0}, 3 * scale * k, {0, k}};
}

DuziDesignDrawing applyObsidianHubHoverFeel(const ObsidianHubHoverFeel& feel, DuziDesignDrawing content,
                                            const DuziDesignFrame& frame)
{
    const DuziOrnamentLevel level = duziOrnamentLevel(frame, "obsidian.hubFeel", feel.lit ? 1 : 0,
                                                      Animation::timingCurve(0.2, 0.7, 0.2, 1.0, 0.6));
    if (level.value <= 0 && !level.animating) return content;
    GroupLayer lifted;
    lifted.shadow = obsidianHubShadow(feel, level.value);
    lifted.children.push_back(std::move(content.layer));
    return {std::move(lifted), content.animating || level.animating, content.tickInterval};
}

} // namespace vorn
