// The chrome hub keeps what lies beneath its light as one picture once the hover has settled: the
// settled picture must look like the layers drawn one by one a moment before the fade ends.
#include "ImageDifference.h"
#include "duzi/designs/pieces/DuziChromeCentre.h"
#include "duzi/designs/pieces/DuziChromeLivingLight.h"
#include "duzi/designs/pieces/DuziChromeShapes.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace vorn;

namespace {

TEST(DuziChromeCentrePicture, TheSettledBezelLooksLikeItsLayersAtTheEndOfTheFade)
{
    struct Case {
        const char* name;
        std::optional<Rgba> fill;
        bool dome;
    };
    for (const Case& c : {Case{"dome", Rgba{0, 0, 0, 1}, true}, Case{"fill", Rgba{0.93, 0.93, 0.93, 1}, false},
                          Case{"clear", std::nullopt, false}}) {
        for (const bool hovered : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (hovered ? " hovered" : " at rest"));
            DuziDesignStore store;
            DuziChromeCentre centre;
            centre.radius = 60;
            centre.scale = 2;
            centre.drawsOutline = true;
            centre.openingFill = c.fill;
            centre.openingDome = c.dome;
            const auto picture = [&](double time) {
                DuziDesignFrame frame;
                frame.store = &store;
                frame.environment.time = time;
                frame.environment.reduceMotion = true; // no living light: only the bezel differs
                store.beginFrame();
                const DuziDesignDrawing drawing = duziChromeCentre(centre, frame);
                store.endFrame(time);
                LayerTree tree;
                tree.size = {170, 170};
                // A light ground, where a layer blended against the wrong thing shows most.
                tree.layers.push_back(ShapeLayer{Path::rect({0, 0, 170, 170}), Fill(Rgba{0.85, 0.85, 0.85, 1}), std::nullopt});
                tree.layers.push_back(drawing.layer);
                return LayerRenderer().renderImage(tree, 2);
            };
            centre.isHovered = !hovered;
            picture(0);
            centre.isHovered = hovered;
            picture(1); // the fade towards the state under test starts
            const QImage fading = picture(1 + 0.1799);
            const QImage settled = picture(5);
            ASSERT_EQ(fading.size(), settled.size());
            EXPECT_LE(test::largestChannelDifference(fading, settled), 2);
        }
    }
}

// The living light's arcs leave out the square's corners past the bezel's outline, further than the blur
// reaches: drawn over a mid-grey ground, the light must come out exactly as from arcs over the whole
// square (bar the middle of the opening), at the sizes and scales a hub is drawn at and across a minute.
TEST(DuziChromeCentrePicture, TheLightLeavesOutOnlyCornersItNeverReaches)
{
    for (const double side : {168.0, 364.0})
        for (const double scale : {1.0, 2.0})
            for (const double t : {0.0, 13.25, 59.9}) {
                SCOPED_TRACE(testing::Message() << "side " << side << " scale " << scale << " at " << t);
                DuziDesignFrame frame;
                frame.environment.date = t;
                const Layer light = duziChromeLivingLight(side, frame).layer;
                // The same light with its arcs over the whole square but the opening's middle.
                GroupLayer whole = *light.group();
                GroupLayer blurred = *whole.children.at(0).group();
                GroupLayer arcs = *blurred.children.at(0).group();
                ShapeLayer shape = std::get<ShapeLayer>(arcs.children.at(0).node);
                double smallest = 1;
                for (int degrees = 0; degrees < 360; ++degrees) smallest = std::min(smallest, chromeOpeningRatio(degrees));
                shape.path = Path::rect({0, 0, side, side});
                shape.path.addCircleReversed({side / 2, side / 2}, smallest * side / 2 - 0.07 * side);
                arcs.children = {shape};
                blurred.children = {arcs};
                whole.children = {blurred};
                whole.key += ".whole";
                const auto picture = [&](const Layer& layer) {
                    LayerTree tree;
                    tree.size = {side, side};
                    tree.layers.push_back(ShapeLayer{Path::rect({0, 0, side, side}), Fill(Rgba{0.5, 0.5, 0.5, 1}), std::nullopt});
                    tree.layers.push_back(layer);
                    return LayerRenderer().renderImage(tree, scale);
                };
                const QImage trimmed = picture(light);
                const QImage reference = picture(whole);
                ASSERT_EQ(trimmed.size(), reference.size());
                EXPECT_EQ(test::largestChannelDifference(trimmed, reference), 0);
                EXPECT_GT(test::largestChannelDifference(reference, picture(GroupLayer{})), 20) << "the light shows";
            }
}

} // namespace
