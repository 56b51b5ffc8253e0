#include "toolkit/render/LayerRenderer.h"
#include "toolkit/render/QtTextMeasurer.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace vorn;

TEST(QtTextMeasurer, MeasuresAsTheRendererDraws)
{
    QtTextMeasurer measurer;
    TextLayer text{.text = "Mail", .size = 20, .colour = {1, 0, 0, 1}, .anchor = {100, 40}};
    const TextMeasure small = measurer.measure(text);
    ASSERT_EQ(small.advances.size(), 4u);
    EXPECT_NEAR(std::accumulate(small.advances.begin(), small.advances.end(), 0.0), small.width, 0.01);
    EXPECT_EQ(small.lines, 1);
    EXPECT_GT(small.ascent, 10);
    TextLayer large = text;
    large.size = 40;
    EXPECT_NEAR(measurer.measure(large).width, 2 * small.width, 0.01);

    // The drawn ink lies within the measured box about the anchor.
    LayerRenderer renderer;
    LayerTree tree;
    tree.size = {200, 80};
    tree.layers.push_back(text);
    const QImage image = renderer.renderImage(tree, 1);
    int left = 1000, right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alphaF() > 0.3) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    EXPECT_GE(left, 100 - small.width / 2 - 1);
    EXPECT_LE(right, 100 + small.width / 2 + 1);
    EXPECT_GT(right - left, small.width * 0.8);
}

TEST(QtTextMeasurer, CountsUserPerceivedCharactersAndWrappedLines)
{
    QtTextMeasurer measurer;
    // "e" with a combining acute accent is one character.
    const TextMeasure accented = measurer.measure(TextLayer{.text = "Cafe\xCC\x81!", .size = 16});
    EXPECT_EQ(accented.advances.size(), 5u);
    EXPECT_NEAR(accented.advances[3], measurer.measure(TextLayer{.text = "e", .size = 16}).width, 0.5);

    TextLayer wrapped{.text = "Open the settings window", .size = 14, .maxWidth = 60};
    const TextMeasure lines = measurer.measure(wrapped);
    EXPECT_GE(lines.lines, 2);
    EXPECT_LE(lines.width, 60.01);
    EXPECT_NEAR(lines.height, lines.lines * measurer.measure(TextLayer{.text = "Open", .size = 14}).height, 0.5);
    EXPECT_EQ(measurer.measure(TextLayer{.text = "", .size = 14}).advances.size(), 0u);
}
