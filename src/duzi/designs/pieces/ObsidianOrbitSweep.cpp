#include "duzi/designs/pieces/ObsidianOrbitSweep.h"

#include "duzi/designs/pieces/DuziOrnamentLayers.h"
#include "duzi/designs/pieces/DuziOrnamentLevel.h"

#include <cmath>

namespace vorn {

using namespace ornament;

namespace {
constexpr int kObsidianGlowPieces = 4; // kept pieces of each arc's glow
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
    if (!std::isfinite(s) || !(s > 0) || !std::isfinite(side) || !(side > 0)) return Layer{};
    const Vec2 c{side / 2, side / 2};
    const double a = unit(sweep.strength);
    GroupLayer all;
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const double grown = i < progress.size() ? unit(progress[i]) : 0;
        if (grown <= 0) continue;
        const ObsidianSweepDuzi& circle = circles[i];
        const std::string key = "obsidian.sweep|" + sweep.identity + "|" + std::to_string(i);
        GroupLayer drawn;
        std::vector<Layer> lines;
        // The glow, the dear part (a blur over the arc's whole square), is kept in quarters of each arc:
        // while the arc grows only the quarter at its tip is drawn again, and a grown quarter stays one
        // raster. The quarters meet end to end before the blur, so together they blur as the whole arc.
        for (const double d : {-1.0, 1.0}) {
            const Path arc = obsidianOrbitArcPath(c, circle.radius, sweep.angle, d);
            for (int q = 0; q < kObsidianGlowPieces; ++q) {
                const double from = static_cast<double>(q) / kObsidianGlowPieces;
                if (grown <= from) break;
                const Path piece = arc.trimmed(from, std::min(grown, (q + 1.0) / kObsidianGlowPieces));
                if (piece.isEmpty()) continue;
                // The glow is soft enough for a third of the pixels.
                drawn.children.push_back(keyed(key + "|glow|" + (d < 0 ? "-" : "+") + std::to_string(q),
                                               {Layer(blurred({stroked(piece, withAlpha(sweep.glow, 0.22 * a), 4 * s)}, 2.2 * s, 0.35))}));
            }
            const Path grownArc = arc.trimmed(0, grown);
            if (!grownArc.isEmpty()) lines.push_back(stroked(grownArc, withAlpha(sweep.colour, 0.75 * a), circle.width * s));
        }
        // The thin lines are drawn again while they grow and stay one raster once grown.
        drawn.children.push_back(keyed(key + "|lines", std::move(lines)));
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
        const Animation grow = Animation::timingCurve(0.3, 0.6, 0.2, 1.0, kObsidianSweepDuration).delayed(circles[i].delay);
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
