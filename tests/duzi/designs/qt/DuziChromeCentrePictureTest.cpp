// The chrome hub keeps what lies beneath its light as one picture once the hover has settled: the
// settled picture must look like the layers drawn one by one a moment before the fade ends.
#include "ImageDifference.h"
#include "duzi/designs/pieces/DuziChromeCentre.h"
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

} // namespace
