// The aurora's running highlight keeps the stroke's coverage and a turned gradient in the stroke's
// colour, the gradient drawn and the stroke masking it, the gradient on a disc whose kept picture ends in
// clear pixels. It must look as the gradient drawn straight in place does, and as the stroke masked by a
// turned square of white alphas (how it was kept before), at scales 1 and 2 and phases round the lap.
#include "ImageDifference.h"
#include "UnkeptLayer.h"

#include "duzi/designs/pieces/HaloAurora.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace vorn;

namespace {

QImage renderAuroraEdge(const Layer& edge, double scale)
{
    LayerTree tree;
    tree.size = {260, 260};
    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, 260, 260}), Fill(Rgba{0.06, 0.07, 0.2, 1}), std::nullopt});
    tree.layers.push_back(edge);
    LayerRenderer renderer;
    return renderer.renderImage(tree, scale);
}

// The same highlight with the stroke drawn and the gradient as a mask of white alphas on a turned square.
Layer edgeMaskedBySquare(Layer edge, double reach)
{
    for (Layer& ring : std::get<GroupLayer>(edge.node).children) {
        auto& lit = std::get<GroupLayer>(ring.node);
        GroupLayer sweep = *lit.children.front().group();
        GroupLayer line = *lit.mask->group();
        auto& fill = std::get<ShapeLayer>(sweep.children.front().node);
        auto gradient = std::get<AngularGradient>(*fill.fill);
        for (auto& stop : gradient.stops) stop.colour = Rgba{1, 1, 1, stop.colour.alpha};
        fill = ShapeLayer{Path::rect({-reach, -reach, 2 * reach, 2 * reach}), Fill(gradient), std::nullopt};
        sweep.key += "square";
        lit.children = {Layer(std::move(line))};
        lit.mask = std::make_shared<const Layer>(Layer(std::move(sweep)));
    }
    return edge;
}

} // namespace

TEST(HaloAuroraEdgePixels, TheKeptTurnedGradientLooksAsTheGradientDrawnInPlace)
{
    struct Seat {
        Path outline;
        Vec2 centre;
    };
    const std::vector<Seat> seats = {
        {Path::rect({150, 40, 40, 30}), {170, 55}},
        {Path::roundedRect({40, 120, 70, 44}, 12), {72, 140}},
    };
    int worstPlain = 0, worstSquare = 0, worstSquareFromPlain = 0, lit = 0;
    for (const Seat& seat : seats)
        for (const double scale : {1.0, 2.0})
            for (const double elapsed : {0.0, 0.37, 1.1, 1.93, 2.51}) {
                const Layer edge = HaloAuroraEdge::layer(seat.outline, scale, seat.centre, 0.9, elapsed);
                const QImage kept = renderAuroraEdge(edge, scale);
                const QImage plain = renderAuroraEdge(test::unkept(edge), scale);
                const QImage background = renderAuroraEdge(GroupLayer{}, scale);
                lit += test::largestChannelDifference(kept, background) > 40;
                worstPlain = std::max(worstPlain, test::largestChannelDifference(kept, plain));
                // The square reached as far as the disc does now (the whole step past the farthest corner).
                const auto& sweep = *edge.group()->children.front().group()->children.front().group();
                const Box disc = std::get<ShapeLayer>(sweep.children.front().node).path.controlBounds();
                const QImage square = renderAuroraEdge(edgeMaskedBySquare(edge, disc.width / 2), scale);
                worstSquare = std::max(worstSquare, test::largestChannelDifference(kept, square));
                worstSquareFromPlain = std::max(worstSquareFromPlain, test::largestChannelDifference(square, plain));
            }
    EXPECT_EQ(lit, 20); // every case draws a bright highlight
    // The colour's and the fade's 8-bit roundings: within three levels of the gradient drawn in place,
    // no farther from it than the masked square was, and within four of the masked square (the two
    // round in different places).
    EXPECT_LE(worstPlain, 3);
    EXPECT_LE(worstPlain, worstSquareFromPlain);
    EXPECT_LE(worstSquare, 4);
}
