#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/designs/pieces/DuziMarkGlyphs.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;

namespace {

TEST(DuziMarkGlyphs, NineDotsWithoutTheImage)
{
    const Rgba ink{1, 1, 1, 1};
    const Layer mark = duziVornMarkLayer({100, 60}, ink, nullptr);
    const auto& dots = std::get<ShapeLayer>(mark.node);
    EXPECT_EQ(dots.fill, Fill(ink));
    // Nine circles (four curves each) in a 60-wide square centred at (50, 30).
    int circles = 0;
    for (const PathElement& e : dots.path.elements()) circles += e.verb == PathElement::Verb::close ? 1 : 0;
    EXPECT_EQ(circles, 9);
    const double e = 0.255 * 60;
    const Box bounds = dots.path.controlBounds();
    EXPECT_NEAR(bounds.x + bounds.width / 2, 50, 1e-9);
    EXPECT_NEAR(bounds.y + bounds.height / 2, 30, 1e-9);
    EXPECT_NEAR(bounds.height, 2 * e + 0.76 * e, 1e-9); // top and bottom dots, diameter 0.76 e ≈ 11.6
    EXPECT_NEAR(0.76 * e, 11.6, 0.05);
    EXPECT_TRUE(dots.path.contains({50, 30}));
    EXPECT_TRUE(dots.path.contains({50, 30 - e}));
    EXPECT_FALSE(dots.path.contains({50, 30 - e / 2})); // the gap to the centre dot

    EXPECT_EQ(duziVornMarkLayer({0, 60}, ink, nullptr), Layer{});
}

TEST(DuziMarkGlyphs, TheImageIsATemplateFittedWithItsAspect)
{
    auto image = std::make_shared<PixelBuffer>();
    image->width = 20;
    image->height = 10;
    image->bytes.assign(20 * 10 * 4, 255);
    const Rgba ink{0.2, 0.3, 0.4, 1};
    const Layer mark = duziVornMarkLayer({100, 100}, ink, image);
    ASSERT_TRUE(mark.group());
    ASSERT_TRUE(mark.group()->mask);
    const auto& picture = std::get<ImageLayer>(mark.group()->mask->node);
    EXPECT_EQ(picture.frame, (Box{0, 25, 100, 50}));
    EXPECT_EQ(std::get<ShapeLayer>(mark.group()->children.at(0).node).fill, Fill(ink));
}

TEST(DuziMarkGlyphs, TheOtherMakersMarkDrawsNothing)
{
    DuziDesignKit kit;
    DuziDesignStore store;
    EXPECT_EQ(kit.draw(AdobeMarkGlyph{{40, 40}}, DuziDesignFrame{{}, &store}).layer, Layer{});
    EXPECT_NE(kit.draw(VornMarkGlyph{{40, 40}}, DuziDesignFrame{{}, &store}).layer, Layer{});
}

} // namespace
