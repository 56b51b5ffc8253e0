#include "FakeMeasurer.h"

#include "duzi/view/DuziCaptionText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vorn;
using namespace vorn::test;

TEST(DuziCaptionText, CharactersSitOnTheCircleByTheirMeasuredPrefixes)
{
    FakeMeasurer measurer;
    const auto placed = DuziCaptionText::curved("ab", 12, 100);
    ASSERT_EQ(placed.size(), 2u);
    // W = 17; "a" 8 wide: s = −4.5; "ab" 17: s = 4.
    EXPECT_NEAR(placed[0].offset.x, -4.498, 1e-3);
    EXPECT_NEAR(placed[0].offset.y, -0.101, 1e-3);
    EXPECT_NEAR(placed[0].turn, 0.045, 1e-9);
    EXPECT_NEAR(placed[1].offset.x, 3.999, 1e-3);
    EXPECT_NEAR(placed[1].offset.y, -0.080, 1e-3);
    EXPECT_NEAR(placed[1].turn, -0.04, 1e-9);

    const auto one = DuziCaptionText::curved("W", 12, 100);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].offset.x, 0);
    EXPECT_EQ(one[0].turn, -0.0);
    EXPECT_TRUE(DuziCaptionText::curved("", 12, 100).empty());
}

TEST(DuziCaptionText, ATinyRadiusDividesByOne)
{
    FakeMeasurer measurer;
    const auto placed = DuziCaptionText::curved("ab", 12, 0.5);
    EXPECT_NEAR(placed[0].turn, 4.5, 1e-9);
    EXPECT_NEAR(placed[0].offset.x, 0.5 * std::sin(-4.5), 1e-9);
}

TEST(DuziCaptionText, TheBandSweepsByItsLengthAlongTheCircle)
{
    EXPECT_DOUBLE_EQ(DuziCaptionText::bandHalfSweep({0, 0, 120, 20}, 100), 0.5);
    EXPECT_DOUBLE_EQ(DuziCaptionText::bandHalfSweep({0, 0, 20, 20}, 100), 0);
    EXPECT_DOUBLE_EQ(DuziCaptionText::bandHalfSweep({0, 0, 30, 10}, 0.2), 10);
}

TEST(DuziCaptionText, TheShadowFollowsTheInk)
{
    const Layer text = TextLayer{};
    EXPECT_EQ(DuziCaptionText::captionShadow(text, false, {1, 1, 1, 1}, 1), text);
    const Layer white = DuziCaptionText::captionShadow(text, true, {1, 1, 1, 1}, 1);
    const Layer black = DuziCaptionText::captionShadow(text, true, {0, 0, 0, 1}, 1);
    ASSERT_TRUE(white.group() && black.group());
    EXPECT_NE(white, black);
    // The outermost group is the innermost shadow's... walk to the first (light or dark) shadow.
    const GroupLayer* g = black.group();
    while (g && !g->children.empty() && g->children[0].group()) g = g->children[0].group();
    ASSERT_TRUE(g && g->shadow);
    EXPECT_EQ(g->shadow->colour.alpha, 0.95) << "black ink counts as a light seat";
}
