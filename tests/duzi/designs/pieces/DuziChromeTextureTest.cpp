/*
 * Samples single pixels of the chrome texture along a line straight up from the hub, through the
 * opening, its lip, the metal band and the halo, and checks alpha and grey at each. Further tests
 * check that threads share one buffer and that unusable sizes are refused.
 */
#include "duzi/designs/pieces/DuziChromeShapes.h"
#include "duzi/designs/pieces/DuziChromeTexture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <thread>

using namespace vorn;

namespace {

struct Pixel {
    int grey;
    int alpha;
};

// The pixel of the 640 texture nearest a point given in texture units about the hub.
Pixel at(const PixelBuffer& texture, double x, double y)
{
    // The image spans 920 units, so at 640 pixels one pixel covers 1.4375 units and the hub falls
    // in column 320. Points must lie from -460 up to but not including 460, as the offset is not
    // checked.
    const double s = 920.0 / texture.width;
    const int column = static_cast<int>(std::floor((x + 460) / s));
    const int row = static_cast<int>(std::floor((y + 460) / s));
    const std::size_t offset = (static_cast<std::size_t>(row) * texture.width + column) * 4;
    return {texture.bytes[offset], texture.bytes[offset + 3]};
}

TEST(DuziChromeTexture, SpotPixels)
{
    const auto texture = sharedChromeTexture();
    ASSERT_TRUE(texture && texture->isValid());
    EXPECT_EQ(texture->width, 640);
    // The shapes are drawn at radius 400, which leaves 60 units up to the image's edge for the
    // halo.
    const double opening = 400 * chromeOpeningRatio(0); // straight up
    const double outline = 400 * chromeOutlineRatio(0);

    const Pixel centre = at(*texture, 0, 0);
    EXPECT_EQ(centre.alpha, 0);
    EXPECT_EQ(centre.grey, 0);
    const Pixel deepInside = at(*texture, 0, -(opening - 4));
    EXPECT_EQ(deepInside.alpha, 0);

    const Pixel lip = at(*texture, 0, -(opening - 1)); // within 1.5 units inside the opening
    EXPECT_EQ(lip.alpha, 255);
    EXPECT_LT(lip.grey, 140);

    int band = 0;
    // The margins of 8 units keep the samples clear of the lip and the outer edge, where alpha or
    // shading differs from the band's.
    for (double r = opening + 8; r < outline - 8; r += 4) {
        const Pixel p = at(*texture, 0, -r);
        EXPECT_EQ(p.alpha, 255);
        band += p.grey;
    }
    EXPECT_GT(band, 0); // grey metal, not black

    const Pixel halo = at(*texture, 0, -(outline + 3));
    EXPECT_GT(halo.alpha, 0);
    EXPECT_LT(halo.alpha, 90); // faint
    EXPECT_EQ(halo.grey, halo.alpha); // white, premultiplied
    EXPECT_EQ(at(*texture, 0, -455).alpha, 0); // gone by the image's edge
    const Pixel corner = at(*texture, 455, 455);
    EXPECT_EQ(corner.alpha, 0);
}

TEST(DuziChromeTexture, OneBufferForEveryThread)
{
    std::array<std::shared_ptr<const PixelBuffer>, 2> seen;
    // Each thread writes its own array element, and both are joined before the results are read,
    // so the test itself has no data race.
    std::thread first([&] { seen[0] = sharedChromeTexture(); });
    std::thread second([&] { seen[1] = sharedChromeTexture(); });
    first.join();
    second.join();
    EXPECT_TRUE(seen[0]);
    // Comparing shared pointers compares addresses, so equal pixels in two separate buffers would
    // not pass.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], sharedChromeTexture());
}

TEST(DuziChromeTexture, RefusesSidesOutOfRange)
{
    EXPECT_FALSE(chromeBandTexture(0));
    EXPECT_FALSE(chromeBandTexture(-640));
    EXPECT_FALSE(chromeBandTexture(100000));
    const auto small = chromeBandTexture(32);
    ASSERT_TRUE(small);
    EXPECT_TRUE(small->isValid());
}

} // namespace
