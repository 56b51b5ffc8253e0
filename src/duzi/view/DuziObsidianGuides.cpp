#include "duzi/view/DuziObsidianGuides.h"

#include "duzi/view/DuziBandShape.h"
#include "duzi/view/DuziSeatStrokes.h"
#include "duzi/view/DuziWedgeView.h"

#include <cmath>
#include <numbers>
#include <string>

namespace vorn {

using namespace seatdraw;

namespace {

bool traces(const DuziViewContext& c) { return c.motionOn() && c.tuningOn() && c.profile().guideTrace; }

bool arrived(const DuziViewContext& c)
{
    if (c.view.isPreview) return c.state.previewPhase == DuziArrivalPhase::shown;
    return !c.view.isLeaving && c.state.hasAppeared;
}

// A circle of radius r growing clockwise from the top to `progress` of its length.
Path arc(Vec2 centre, double r, double progress)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    if (!(r > 0) || p <= 0) return Path();
    const double start = -std::numbers::pi / 2;
    return Path().moveTo({centre.x + r * std::cos(start), centre.y + r * std::sin(start)})
        .addArc(centre, r, start, start + 2 * std::numbers::pi * p);
}

double dotRadius(const DuziViewContext& c)
{
    const DuziGeometry& g = c.geometry;
    const int n = c.view.group.layers.empty() ? 1 : static_cast<int>(c.view.group.layers.front().slots.size());
    const double mid0 = (g.innerRadius(0) + g.outerRadius(0)) / 2;
    const double turn = n > 0 ? 2 * std::numbers::pi / n : 2 * std::numbers::pi;
    return std::min(turn * mid0 * 0.32, 0.34 * g.layerThickness);
}

} // namespace

Rgba DuziObsidianGuides::colour(const DuziViewContext& c)
{
    if (!c.paint().isDark || c.look.lightObsidianOrHaloGlass()) return {1, 1, 1, 1};
    return c.paint().rim;
}

double DuziObsidianGuides::progress(const DuziViewContext& c)
{
    if (!traces(c)) return 1;
    return arrived(c) ? 1 : 0;
}

std::optional<Animation> DuziObsidianGuides::traceAnimation(const DuziViewContext& c, bool odd, int step)
{
    if (!traces(c)) return std::nullopt;
    if (!arrived(c)) return Animation::easeIn(0.14);
    const DuziDesignProfile& p = c.profile();
    const DuziDesignTuning tuning = c.motion.tuning();
    const double d = p.guideDuration * tuning.length;
    return Animation::timingCurve(0.215, 0.61, 0.355, 1.0, d).delayed((odd ? 0.0577 * d : 0) + p.layerDelay * step * tuning.stagger);
}

DuziDesignDrawing DuziObsidianGuides::arcs(const DuziViewContext& c)
{
    const DuziGeometry& g = c.geometry;
    const Vec2 centre = c.centre();
    const Rgba guide = colour(c);
    const double dot = dotRadius(c);
    const double target = progress(c);
    DuziSeatFrame frame{c.pieces(), c.frame, c.state.levels, c.t};
    GroupLayer group;
    for (int i = 0; i < static_cast<int>(c.view.group.layers.size()); ++i) {
        const double mid = (g.innerRadius(i) + g.outerRadius(i)) / 2;
        const struct {
            Rgba colour;
            double radius;
            bool odd;
        } rows[] = {{black(0.32), mid, false}, {alpha(guide, 0.4), mid, false}, {black(0.24), mid - dot, true}, {alpha(guide, 0.28), mid - dot, true}};
        int k = 0;
        for (const auto& row : rows) {
            const double p = frame.level("guide|" + std::to_string(i) + "|" + std::to_string(k++), target, traceAnimation(c, row.odd, i));
            group.children.push_back(stroked(arc(centre, row.radius - g.scale / 2, p), row.colour, g.scale));
        }
    }
    return {Layer(std::move(group)), frame.animating, std::nullopt};
}

DuziDesignDrawing DuziObsidianGuides::liquidBands(const DuziViewContext& c)
{
    const DuziGeometry& g = c.geometry;
    const DuziAppearance& a = c.look.appearance;
    const Vec2 centre = c.centre();
    const double f = g.frameSize();
    const int n = c.view.group.layers.empty() ? 1 : static_cast<int>(c.view.group.layers.front().slots.size());
    const bool animated = a.palette == DuziPalette::metalV2 && traces(c);
    DuziSeatFrame frame{c.pieces(), c.frame, c.state.levels, c.t};
    GroupLayer group;
    const std::vector<double> radii = g.obsidianGuideRadii(n);
    for (std::size_t k = 0; k < radii.size(); ++k) {
        DuziLiquidPlate band;
        band.shape = DuziBandShape{radii[k], 1.5 * g.scale}.path({0, 0, f, f});
        band.kind = a.trueLiquidGlass ? DuziGlassKind::liquid : a.liquidGlass ? DuziGlassKind::frost : DuziGlassKind::none;
        band.isDark = c.paint().isDark;
        band.scale = g.scale;
        band.glass = a.glass;
        band.transparency = a.materialTransparency();
        band.isPreview = c.view.isPreview;
        band.drawsEdge = true;
        DuziDesignDrawing drawing = c.pieces().draw(band, c.frame);
        frame.animating = frame.animating || drawing.animating;
        GroupLayer piece;
        piece.children.push_back(std::move(drawing.layer));
        if (animated) {
            const double p = frame.level("band|" + std::to_string(k), progress(c),
                                         traceAnimation(c, k % 2 == 1, static_cast<int>(k / 2)));
            piece.mask = std::make_shared<const Layer>(stroked(arc(centre, radii[k], p), white(1), 8 * g.scale));
        }
        group.children.push_back(std::move(piece));
    }
    return {Layer(std::move(group)), frame.animating, std::nullopt};
}

DuziDesignDrawing DuziObsidianGuides::metalEdges(const DuziViewContext& c)
{
    const DuziGeometry& g = c.geometry;
    const double size = g.size();
    const Vec2 centre = c.centre();
    const int n = c.view.group.layers.empty() ? 1 : static_cast<int>(c.view.group.layers.front().slots.size());
    GroupLayer group;
    bool animating = false;
    for (double r : g.obsidianGuideRadii(n)) {
        DuziMetalEdge edge;
        edge.shape = c.pieces().path(DuziMetalPod{2 * r, {0, 0}}, {0, 0, size, size});
        edge.canvas = size;
        edge.fieldSize = 0.55 * size;
        edge.width = 1.1 * g.scale;
        edge.filled = false;
        edge.roundJoins = true;
        edge.exposure = 1.25f;
        edge.fringeAmount = 0.5f;
        DuziDesignDrawing drawing = c.pieces().draw(edge, c.frame);
        animating = animating || drawing.animating;
        group.children.push_back(moved(std::move(drawing.layer), {centre.x - size / 2, centre.y - size / 2}));
    }
    return {Layer(std::move(group)), animating, std::nullopt};
}

} // namespace vorn
