/*
 * Checks that the mark's artwork renders to a mask with opaque dots and clear gaps, and that the
 * installed image stays the same between calls and gives the glyph layer a mask.
 */
#include "duzi/designs/qt/DuziMarkImageLoader.h"

#include "duzi/designs/pieces/DuziMarkGlyphs.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Truncates to a pixel and reads its fourth byte: at width 128, (0.5, 0.245) is column 64, row 31,
// byte 16131. Both coordinates must stay below 1, or the index leaves the row or the buffer.
int alphaAt(const PixelBuffer& mask, double x, double y) // unit coordinates
{
    const int column = static_cast<int>(x * mask.width);
    const int row = static_cast<int>(y * mask.height);
    return mask.bytes[(static_cast<std::size_t>(row) * mask.width + column) * 4 + 3];
}

TEST(DuziMarkImageLoader, TheArtworkRendersToANineDotMask)
{
    const auto mask = renderVornMarkMask(128);
    ASSERT_TRUE(mask && mask->isValid());
    EXPECT_EQ(alphaAt(*mask, 0.5, 0.5), 255);   // the centre dot
    EXPECT_EQ(alphaAt(*mask, 0.5, 0.245), 255); // the top dot
    EXPECT_EQ(alphaAt(*mask, 0.5, 0.37), 0);    // the gap between them
    EXPECT_EQ(alphaAt(*mask, 0.02, 0.02), 0);
    // Sizes of zero and 5000 must both yield no mask.
    EXPECT_FALSE(renderVornMarkMask(0));
    EXPECT_FALSE(renderVornMarkMask(5000));
}

TEST(DuziMarkImageLoader, TheGlyphUsesTheInstalledImageOnce)
{
    installVornMarkImage();
    const auto first = vornMarkImage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 256);
    EXPECT_EQ(vornMarkImage(), first); // loaded once, kept
    const Layer mark = duziVornMarkLayer({40, 40}, Rgba{1, 1, 1, 1}, first);
    ASSERT_TRUE(mark.group() && mark.group()->mask);
}

} // namespace
