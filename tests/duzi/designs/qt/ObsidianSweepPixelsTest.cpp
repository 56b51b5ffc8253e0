// The obsidian sweep's growing line is drawn in kept pieces; where two pieces meet, their antialiased
// ends must meet with no gap or notch against the whole line it becomes once grown.
#include "ImageDifference.h"
#include "UnkeptLayer.h"

#include "duzi/designs/pieces/ObsidianOrbitSweep.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

using namespace vorn;

namespace {

// The sweep over the two orbits of a 240-point ring, in the light blue of the design.
ObsidianOrbitSweep blueSweep(double angle, double scale, std::string identity)
{
    ObsidianOrbitSweep sweep;
    sweep.rings = {80, 104};
    sweep.angle = angle;
    sweep.scale = scale;
    sweep.colour = {0.55, 0.72, 1, 1};
    sweep.glow = sweep.colour;
    sweep.strength = 1;
    sweep.side = 240;
    sweep.identity = std::move(identity);
    return sweep;
}

// `layers` over the design's dark ground, on a square of `side` points.
LayerTree onDarkGround(double side, std::vector<Layer> layers)
{
    LayerTree tree;
    tree.size = {side, side};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(Rgba{0.07, 0.07, 0.08, 1}), std::nullopt});
    for (Layer& layer : layers) tree.layers.push_back(std::move(layer));
    return tree;
}

} // namespace

TEST(ObsidianSweepPixels, ALineGrownInPiecesMeetsWithNoGapAlongTheWholeLine)
{
    const ObsidianOrbitSweep sweep = blueSweep(-1.2, 1.5, "pixels");
    const auto circles = obsidianSweepCircles(sweep.rings);
    const auto picture = [&](double progress) {
        return LayerRenderer().renderImage(onDarkGround(240, {obsidianOrbitSweepLayer(sweep, circles, {progress, progress})}), 2);
    };
    const QImage pieces = picture(0.9999999); // all but a hair grown: still in pieces
    const QImage whole = picture(1);          // grown: one stroke per arc
    ASSERT_EQ(pieces.size(), whole.size());
    // Along each circle, the line's brightest pixel near its middle: whole it is even all the way round
    // (its edges may differ by a trace, the whole arc's curve being a little less round than the pieces').
    const auto peak = [](const QImage& image, double x, double y) {
        int best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                best = std::max(best, qBlue(image.pixel(static_cast<int>(std::lround(x)) + dx, static_cast<int>(std::lround(y)) + dy)));
        return best;
    };
    int worst = 0;
    int samples = 0;
    for (const double radius : sweep.rings)
        for (double a = 0; a < 2 * std::numbers::pi; a += 0.002) {
            const double x = 2 * (120 + radius * std::cos(a)), y = 2 * (120 + radius * std::sin(a));
            const int lit = peak(whole, x, y);
            if (lit < 120) continue; // where the two arcs meet, or off the line
            worst = std::max(worst, lit - peak(pieces, x, y));
            ++samples;
        }
    ASSERT_GT(samples, 5000);
    // Two pieces' ends meeting in one pixel may dip it a little, each drawn over the other; no notch.
    EXPECT_LE(worst, 12);
}

// The last circle's grown line is drawn straight each frame it is drawn at all, an earlier circle's from a
// kept picture of its line: either way they look as straight strokes and as kept pictures do within a
// level (the kept picture's rounding as it is composited), and frames redrawn in part through the
// sweep's close match whole redraws within a level too.
TEST(ObsidianSweepPixels, AGrownLineDrawnStraightLooksAsItsKeptPictureDid)
{
    const ObsidianOrbitSweep sweep = blueSweep(0.7, 2, "straight");
    const auto circles = obsidianSweepCircles(sweep.rings);
    // A circle's line: a stroke drawn straight, or the group keeping a grown line's picture.
    const auto isLine = [](const Layer& child) {
        return !child.group() || child.group()->key.find("|line|whole|") != std::string::npos;
    };
    const auto treeOf = [](Layer sweepLayer) { return onDarkGround(240, {std::move(sweepLayer)}); };
    // The grown sweep, and the same with each circle's two strokes kept as one picture.
    const Layer grown = obsidianOrbitSweepLayer(sweep, circles, {1, 1});
    GroupLayer kept;
    int keptCircles = 0;
    for (const Layer& circle : grown.group()->children) {
        GroupLayer redone;
        GroupLayer picture;
        picture.key = "kept-lines-" + std::to_string(keptCircles++);
        for (const Layer& child : circle.group()->children) (isLine(child) ? picture.children : redone.children).push_back(child);
        ASSERT_EQ(picture.children.size(), 2u);
        redone.children.push_back(std::move(picture));
        kept.children.push_back(std::move(redone));
    }
    ASSERT_EQ(keptCircles, 2);
    // Only the inner circle, which closes first, keeps its line's picture.
    const auto keptLines = [&](std::size_t circle) {
        const auto& children = grown.group()->children[circle].group()->children;
        return std::count_if(children.begin(), children.end(), [&](const Layer& child) { return child.group() && isLine(child); });
    };
    EXPECT_EQ(keptLines(0), 2);
    EXPECT_EQ(keptLines(1), 0);
    // The same with the kept lines drawn straight (the glows kept as before).
    Layer linesUnkept = grown;
    for (Layer& circle : std::get<GroupLayer>(linesUnkept.node).children)
        for (Layer& child : std::get<GroupLayer>(circle.node).children)
            if (child.group() && isLine(child)) child = test::unkept(child);
    for (const double scale : {1.0, 2.0}) {
        EXPECT_LE(test::largestChannelDifference(LayerRenderer().renderImage(treeOf(grown), scale),
                                                 LayerRenderer().renderImage(treeOf(Layer(kept)), scale)),
                  1)
            << scale;
        EXPECT_LE(test::largestChannelDifference(LayerRenderer().renderImage(treeOf(grown), scale),
                                                 LayerRenderer().renderImage(treeOf(linesUnkept), scale)),
                  1)
            << "kept against drawn straight at " << scale;
    }

    // The inner circle closes, then the outer one, in a kept image redrawn only where frames change.
    LayerRenderer damaged;
    FrameDamage shown;
    QImage image;
    for (const double inner : {0.9, 0.99, 1.0, 1.0, 1.0})
        for (const double outer : {0.95, 1.0}) {
            const LayerTree tree = treeOf(obsidianOrbitSweepLayer(sweep, circles, {inner, outer}));
            damaged.renderChanged(image, tree, 2, shown);
            EXPECT_LE(test::largestChannelDifference(image, LayerRenderer().renderImage(tree, 2)), 1) << inner << ' ' << outer;
        }
}

// A closing circle's line stands in for its many pieces: the frame that closes the inner circle redraws
// that circle's square only, not the outer circle's growing pieces after it nor the whole image, and still
// shows what a whole redraw does.
TEST(ObsidianSweepPixels, ClosingACircleRedrawsThatCircleOnly)
{
    ObsidianOrbitSweep sweep = blueSweep(0.4, 1.5, "closing");
    sweep.rings = {76, 196};
    sweep.side = 560;
    const auto circles = obsidianSweepCircles(sweep.rings);
    const auto treeOf = [&](double inner, double outer) {
        return onDarkGround(560, {obsidianOrbitSweepLayer(sweep, circles, {inner, outer})});
    };
    const double scale = 2;
    // The inner circle's line and its glow's blurred tails reach 76 points and some 30 more from the middle.
    const double innerSide = 2 * (76 + 30) * scale;
    for (const double outer : {0.3, 0.7}) {
        LayerRenderer renderer;
        FrameDamage shown;
        QImage image;
        for (const double inner : {0.97, 0.99}) renderer.renderChanged(image, treeOf(inner, outer), scale, shown);
        const std::uint64_t before = renderer.statistics().redrawnPixels;
        const LayerTree closed = treeOf(1, outer);
        renderer.renderChanged(image, closed, scale, shown);
        EXPECT_LE(static_cast<double>(renderer.statistics().redrawnPixels - before), 1.2 * innerSide * innerSide) << outer;
        EXPECT_LE(test::largestChannelDifference(image, LayerRenderer().renderImage(closed, scale)), 1) << outer;
    }
}

// The glow is kept in pieces along each arc, each blurred on its own: grown, they must look as the arc's
// glow blurred whole within a few levels (where pieces meet, their blurred ends overlap rather than add).
TEST(ObsidianSweepPixels, TheGlowInPiecesLooksAsTheWholeArcBlurred)
{
    ObsidianOrbitSweep sweep = blueSweep(-0.9, 1.5, "soft");
    sweep.rings = {76, 196};
    sweep.side = 560;
    const auto circles = obsidianSweepCircles(sweep.rings);
    const Layer grown = obsidianOrbitSweepLayer(sweep, circles, {1, 1});
    const auto treeOf = [](std::vector<Layer> glows) { return onDarkGround(560, std::move(glows)); };
    std::vector<Layer> pieces;
    for (const Layer& circle : grown.group()->children)
        for (const Layer& child : circle.group()->children)
            if (child.group() && child.group()->key.find("|glow|") != std::string::npos) pieces.push_back(child);
    ASSERT_GE(pieces.size(), 2 * 2 * 8u);
    std::vector<Layer> whole;
    const double s = sweep.scale;
    for (const ObsidianSweepDuzi& circle : circles)
        for (const double d : {-1.0, 1.0}) {
            GroupLayer glow;
            glow.children.push_back(ShapeLayer{obsidianOrbitArcPath({280, 280}, circle.radius, sweep.angle, d), std::nullopt,
                                               Stroke{Fill(Rgba{0.55, 0.72, 1, 0.22}), 4 * s}});
            glow.blurRadius = 2.2 * s;
            glow.rasterScale = 0.35;
            whole.push_back(std::move(glow));
        }
    for (const double scale : {1.0, 2.0}) {
        const int difference = test::largestChannelDifference(LayerRenderer().renderImage(treeOf(pieces), scale),
                                                              LayerRenderer().renderImage(treeOf(whole), scale));
        EXPECT_LE(difference, 5) << scale;
    }
}

// The glow's and the line's pieces a growing tip is in are drawn straight into the frame rather than kept;
// the pieces behind them stay kept. Mid-growth, at either scale, drawn whole or frame by frame through the
// tips' damage, the sweep looks as it does with the tips' pieces kept too, within a level (the kept
// picture's rounding).
TEST(ObsidianSweepPixels, TheTipsDrawnStraightLookAsWhenKept)
{
    ObsidianOrbitSweep sweep = blueSweep(0.9, 1.5, "tip");
    sweep.rings = {76, 196};
    sweep.side = 560;
    const auto circles = obsidianSweepCircles(sweep.rings);
    const auto treeOf = [](Layer sweepLayer) { return onDarkGround(560, {std::move(sweepLayer)}); };
    // Every piece not kept (a blurred glow, a line's stroke) kept under a key of its own.
    const auto tipsKept = [](Layer layer, int& tips) {
        for (Layer& circle : std::get<GroupLayer>(layer.node).children)
            for (Layer& child : std::get<GroupLayer>(circle.node).children) {
                const GroupLayer* g = child.group();
                if (g && (!g->key.empty() || !(g->blurRadius > 0))) continue;
                GroupLayer kept;
                kept.key = "kept-tip-" + std::to_string(tips++);
                kept.children.push_back(child);
                child = Layer(std::move(kept));
            }
        return layer;
    };
    for (const double scale : {1.0, 2.0}) {
        LayerRenderer damaged;
        FrameDamage shown;
        QImage image;
        for (const std::vector<double>& progress : std::vector<std::vector<double>>{{0.37, 0.18}, {0.81, 0.55}, {1, 0.93}}) {
            const Layer layer = obsidianOrbitSweepLayer(sweep, circles, progress);
            int tips = 0;
            const QImage kept = LayerRenderer().renderImage(treeOf(tipsKept(layer, tips)), scale);
            EXPECT_EQ(tips, progress[0] < 1 ? 8 : 4) << progress[0]; // a glow's and a line's each way a circle
            EXPECT_LE(test::largestChannelDifference(LayerRenderer().renderImage(treeOf(layer), scale), kept), 1)
                << scale << ' ' << progress[0];
            damaged.renderChanged(image, treeOf(layer), scale, shown);
            EXPECT_LE(test::largestChannelDifference(image, kept), 1) << "frame by frame, " << scale << ' ' << progress[0];
        }
    }
}
