// The obsidian sweep's growing line is drawn in kept pieces; where two pieces meet, their antialiased
// ends must meet with no gap or notch against the whole line it becomes once grown.
#include "duzi/designs/pieces/ObsidianOrbitSweep.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace vorn;

TEST(ObsidianSweepPixels, ALineGrownInPiecesMeetsWithNoGapAlongTheWholeLine)
{
    ObsidianOrbitSweep sweep;
    sweep.rings = {80, 104};
    sweep.angle = -1.2;
    sweep.scale = 1.5;
    sweep.colour = {0.55, 0.72, 1, 1};
    sweep.glow = sweep.colour;
    sweep.strength = 1;
    sweep.side = 240;
    sweep.identity = "pixels";
    const auto circles = obsidianSweepCircles(sweep.rings);
    const auto picture = [&](double progress) {
        LayerTree tree;
        tree.size = {240, 240};
        tree.layers.push_back(ShapeLayer{Path::rect({0, 0, 240, 240}), Fill(Rgba{0.07, 0.07, 0.08, 1}), std::nullopt});
        tree.layers.push_back(obsidianOrbitSweepLayer(sweep, circles, {progress, progress}));
        LayerRenderer renderer;
        return renderer.renderImage(tree, 2);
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
