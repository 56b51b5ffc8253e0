// A liquid-metal edge is kept as a picture between ticks: drawn from that picture, tick after tick, it
// must look like the edge drawn directly (the same layers without the keep), stroked and filled, placed
// on whole and on fractional pixels, with a frozen edge beside moving ones.
#include "ImageDifference.h"
#include "UnkeptLayer.h"
#include "duzi/designs/pieces/DuziMetalEdgeLayer.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace vorn;

namespace {

using test::unkept;

QImage render(LayerRenderer& renderer, const LayerTree& tree)
{
    QImage image(static_cast<int>(tree.size.x * 2), static_cast<int>(tree.size.y * 2), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(painter, tree);
    return image;
}

TEST(DuziMetalEdgePicture, TheKeptEdgeLooksLikeTheEdgeDrawnDirectlyTickAfterTick)
{
    DuziMetalClock clock;
    const auto ring = [&](double mediaTime, const std::function<Layer(Layer)>& finish) {
        DuziDesignEnvironment environment;
        environment.mediaTime = mediaTime;
        LayerTree tree;
        tree.size = {200, 200};
        tree.layers.push_back(ShapeLayer{Path::rect({0, 0, 200, 200}), Fill(Rgba{0.2, 0.25, 0.3, 1}), std::nullopt});
        struct Edge {
            Path shape;
            double canvas;
            bool filled, frozen;
            Vec2 at; // where the canvas is placed: whole and fractional points
        };
        const Edge edges[] = {{Path::circle({100, 100}, 90), 200, false, false, {0, 0}},
                              {Path::circle({30, 30}, 25), 60, false, false, {13.3, 121.7}},
                              {Path::circle({30, 30}, 25), 60, false, false, {120.25, 15.5}}, // the same edge again
                              {Path::roundedRect({6, 6, 48, 48}, 12), 60, true, false, {70, 70}},
                              {Path::circle({30, 30}, 25), 60, false, true, {121, 122}}};
        for (const Edge& e : edges) {
            DuziMetalEdge edge;
            edge.shape = e.shape;
            edge.canvas = e.canvas;
            edge.fieldSize = 0.55 * e.canvas;
            edge.width = 2.2;
            edge.filled = e.filled;
            edge.frozen = e.frozen;
            edge.roundJoins = true;
            edge.exposure = 1.25f;
            edge.fringeAmount = 0.5f;
            GroupLayer placed;
            placed.transform = AffineTransform::translation(e.at.x, e.at.y);
            placed.children.push_back(finish(duziMetalEdgeDrawing(edge, environment, clock).layer));
            tree.layers.push_back(std::move(placed));
        }
        return tree;
    };
    LayerRenderer kept, direct;
    for (int tick = 0; tick < 4; ++tick) {
        SCOPED_TRACE(::testing::Message() << "tick " << tick);
        const double time = 10 + tick / 30.0;
        const QImage fromPicture = render(kept, ring(time, [](Layer l) { return l; }));
        const QImage drawn = render(direct, ring(time, unkept));
        EXPECT_LE(test::largestChannelDifference(fromPicture, drawn), 1);
        // Drawn again without a tick: the kept picture, unchanged.
        EXPECT_EQ(test::largestChannelDifference(render(kept, ring(time, [](Layer l) { return l; })), fromPicture), 0);
    }
}

// An edge draws only within its canvas, stroked or filled, even where its shape runs past the canvas's
// sides: the canvas is the square the edge was given, and a neighbour may lie beyond it.
TEST(DuziMetalEdgePicture, NothingIsDrawnOutsideTheCanvas)
{
    DuziMetalClock clock;
    DuziDesignEnvironment environment;
    environment.mediaTime = 3;
    for (const bool filled : {false, true}) {
        SCOPED_TRACE(filled ? "filled" : "stroked");
        DuziMetalEdge edge;
        edge.shape = Path::circle({10, 50}, 30); // runs past the left side and the bottom
        edge.canvas = 60;
        edge.fieldSize = 33;
        edge.width = 4;
        edge.filled = filled;
        edge.roundJoins = true;
        GroupLayer placed;
        placed.transform = AffineTransform::translation(20, 20);
        placed.children.push_back(duziMetalEdgeDrawing(edge, environment, clock).layer);
        LayerTree tree;
        tree.size = {100, 100};
        tree.layers.push_back(std::move(placed));
        LayerRenderer renderer;
        const QImage image = render(renderer, tree);
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool within = x >= 40 && x < 160 && y >= 40 && y < 160; // the canvas at scale 2
                (within ? inside : outside) += qAlpha(image.pixel(x, y)) > 0;
            }
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
    }
}

} // namespace
