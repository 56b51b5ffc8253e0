// The solaris sun is kept as one picture between its ticks, held to a stepped size while its corona
// breathes and flares. Drawn so, tick after tick on one renderer, through a flare and on either paint,
// it must draw the pixels of the same sun kept at its own size each tick, and stay as close to the sun
// drawn directly (nothing kept) as a picture of soft translucent glows can: its glows are rounded once
// more in the kept picture, by a few levels.
#include "ImageDifference.h"
#include "UnkeptLayer.h"
#include "duzi/designs/pieces/SolarisSun.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vorn;

namespace {

using test::unkept;

// The sun without the clear mark that holds its picture's size.
Layer unsteadied(Layer layer)
{
    auto& children = std::get<GroupLayer>(layer.node).children;
    const auto clear = [](const Layer& child) {
        const auto* shape = std::get_if<ShapeLayer>(&child.node);
        const Rgba* colour = shape && shape->fill ? std::get_if<Rgba>(&*shape->fill) : nullptr;
        return colour && colour->alpha == 0;
    };
    const auto before = children.size();
    children.erase(std::remove_if(children.begin(), children.end(), clear), children.end());
    EXPECT_EQ(children.size(), before - 1);
    return layer;
}

LayerTree scene(Layer sun, double side)
{
    GroupLayer placed;
    placed.transform = AffineTransform::translation(side / 2 - 48, side / 2 - 48);
    placed.children.push_back(std::move(sun));
    LayerTree tree;
    tree.size = {side, side};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(Rgba{0.05, 0.06, 0.09, 1}), std::nullopt});
    tree.layers.push_back(std::move(placed));
    return tree;
}

TEST(SolarisSunPixels, TheKeptSunLooksLikeTheSunDrawnDirectlyThroughAFlare)
{
    const double side = 320;
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const SolarisSun sun{96, 2, dark, true, "#D9923A", "#FFB347"};
        LayerRenderer kept, keptUnsteadied;
        int worst = 0, worstUnsteadied = 0;
        // Ticks through the rise and fall of a flare (its peak at 3.25 s), with the breathing under it.
        for (double t = 2.2; t < 4.4; t += 3 * kSolarisSunInterval) {
            const QImage fromPicture = kept.renderImage(scene(solarisSunLayer(sun, t), side), 2);
            const QImage atOwnSize = keptUnsteadied.renderImage(scene(unsteadied(solarisSunLayer(sun, t)), side), 2);
            const QImage direct = LayerRenderer().renderImage(scene(unkept(solarisSunLayer(sun, t)), side), 2);
            worstUnsteadied = std::max(worstUnsteadied, test::largestChannelDifference(fromPicture, atOwnSize));
            worst = std::max(worst, test::largestChannelDifference(fromPicture, direct));
        }
        EXPECT_LE(worstUnsteadied, 1);
        EXPECT_LE(worst, 6);
    }
}

// The flare is drawn at levels on a grid, so a kept sun is drawn again a few dozen times a flare rather
// than on every tick. Through the rise and fall of a flare, on either paint, the sun at its stepped level
// stays within two levels of the sun at the exact bell: the grid is what bounds that, whatever the times.
TEST(SolarisSunPixels, TheSteppedFlareStaysWithinTwoLevelsOfTheExactBell)
{
    const double side = 320;
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const SolarisSun sun{96, 2, dark, true, "#D9923A", "#FFB347"};
        int worst = 0;
        int stepped = 0;
        // Times off the tick grid too, so the flare lands anywhere between two steps.
        for (double t = 1.3; t < 5.2; t += 0.0731) {
            const SolarisSunPhase exact = solarisSunPhase(t);
            if (solarisSunFlareStep(exact.flare) != exact.flare) ++stepped;
            const QImage onGrid = LayerRenderer().renderImage(scene(unkept(solarisSunLayer(sun, t)), side), 2);
            const QImage atBell = LayerRenderer().renderImage(scene(unkept(solarisSunLayerAt(sun, exact, exact.flare)), side), 2);
            worst = std::max(worst, test::largestChannelDifference(onGrid, atBell));
        }
        EXPECT_GT(stepped, 40); // the comparison is not between equal suns
        EXPECT_LE(worst, 2);
    }
}

} // namespace
