// The edge fade's pixels: opaque in the middle, falling along the gradient to the rim's alpha, and that
// alpha everywhere past the rim, with no seam where the mask's parts meet, on the first frame and on the
// next (drawn from the kept disc).
#include "duzi/view/DuziEdgeFade.h"
#include "toolkit/render/LayerRenderer.h"
#include "TestApplication.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace vorn;

namespace {

using vorn::test::application;

// The alpha the fade should leave on opaque content `r` points from its centre.
double expectedAlpha(double fade, double radius, double r)
{
    const double inner = std::max(1 - 0.3 * fade, 0.55) * radius;
    const double rim = 1 - 0.92 * fade;
    if (r <= inner) return 1;
    if (r >= radius) return rim;
    return 1 + (rim - 1) * (r - inner) / (radius - inner);
}

} // namespace

TEST(DuziEdgeFadePixels, FollowsTheGradientAndHoldsTheRimAlphaPastItWithNoSeam)
{
    application();
    LayerRenderer renderer;
    const Vec2 centre{110.3, 105.7}; // off the pixel grid, so the parts' edges fall inside pixels
    for (const double fade : {0.3, 1.0}) {
        const double radius = 80;
        const Layer content = ShapeLayer{Path::rect({0, 0, 220, 220}), Fill(Rgba{1, 1, 1, 1}), std::nullopt};
        LayerTree tree;
        tree.size = {220, 220};
        tree.layers.push_back(DuziEdgeFade{fade, radius}.body(content, centre));
        for (int frame = 0; frame < 2; ++frame) {
            const QImage image = renderer.renderImage(tree, 2);
            ASSERT_EQ(image.width(), 440);
            // Every pixel of the image against the gradient at its centre's distance.
            int worst = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const double r = std::hypot((x + 0.5) / 2 - centre.x, (y + 0.5) / 2 - centre.y);
                    const int want = static_cast<int>(std::lround(255 * expectedAlpha(fade, radius, r)));
                    worst = std::max(worst, std::abs(qAlpha(image.pixel(x, y)) - want));
                }
            EXPECT_LE(worst, 2) << "fade " << fade << " frame " << frame;
        }
    }
}
