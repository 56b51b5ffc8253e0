// The console halo's outer rings pulse on a stepped grid, and their picture is kept at half the pixels,
// so that it is cheap and drawn again only a few dozen times a pulse; drawn so, the halo must look as
// the exact pulse drawn at full resolution would, over a whole pulse and part lit.
#include "ImageDifference.h"
#include "duzi/designs/pieces/DuziConsoleHalo.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace vorn;

namespace {

TEST(ConsoleHaloPixels, TheKeptHaloDrawsWithinThreeLevelsOfTheExactFullResolutionHalo)
{
    const DuziConsoleHalo halo{120, 1.5, {0.3, 0.85, 1, 1}, false, "pixels"};
    const double side = 400;
    const auto picture = [&](const DuziConsoleRings& rings, bool fullResolution) {
        Layer drawn = consoleHaloLayer(halo, rings);
        GroupLayer& outerTwo = std::get<GroupLayer>(std::get<GroupLayer>(drawn.node).children.at(0).node);
        EXPECT_LT(outerTwo.rasterScale, 1);
        if (fullResolution) outerTwo.rasterScale = 1;
        GroupLayer placed;
        placed.transform = AffineTransform::translation((side - halo.side) / 2, (side - halo.side) / 2);
        placed.children.push_back(std::move(drawn));
        LayerTree tree;
        tree.size = {side, side};
        tree.layers.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(Rgba{0.1, 0.11, 0.13, 1}), std::nullopt});
        tree.layers.push_back(std::move(placed));
        LayerRenderer renderer;
        return renderer.renderImage(tree, 2);
    };
    int worst = 0;
    int stepped = 0;
    // Over a pulse, off the grid's points, resting and part lit.
    for (const double lit : {0.0, 0.4})
        for (double t = 0.05; t < kConsolePulsePeriod; t += 0.37) {
            const DuziConsoleRings exact = consoleHaloRings(t, 1.5, lit, 0);
            const DuziConsoleRings onGrid = consoleHaloRings(t, 1.5, lit);
            stepped += onGrid.outer.opacity != exact.outer.opacity || onGrid.middle.opacity != exact.middle.opacity;
            worst = std::max(worst, test::largestChannelDifference(picture(onGrid, false), picture(exact, true)));
        }
    EXPECT_GT(stepped, 20); // the cases do fall between the grid's points
    // Three 8-bit levels (about 1 %) at most, on a glow blurred over 15 points and more, with no edge to
    // show it.
    EXPECT_LE(worst, 3);
}

} // namespace
