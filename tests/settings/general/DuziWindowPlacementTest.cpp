#include "settings/general/DuziWindowPlacement.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using Size = DuziPixelRect;

TEST(DuziWindowPlacement, CentresOnTheScreenUnderThePointer)
{
    const std::vector<DuziScreenArea> screens{
        {{0, 0, 1920, 1080}, {0, 32, 1920, 1048}},
        {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}},
        {{0, 1080, 800, 600}, {0, 1080, 800, 600}}, // smaller than the window
    };
    struct Case {
        double px, py;
        std::optional<std::size_t> primary;
        double x, y;
    };
    for (const Case& c : {Case{100, 100, 0, 960 - 492.8, 32 + 524 - 365.12},
                          Case{2000, 10, 0, 1920 + 640 - 492.8, 512 - 365.12},
                          // off every screen: the primary one, else the first
                          Case{-50, -50, 1, 1920 + 640 - 492.8, 512 - 365.12},
                          Case{-50, -50, std::nullopt, 960 - 492.8, 32 + 524 - 365.12},
                          // a visible area smaller than the window: its top-left corner
                          Case{10, 1100, 0, 0, 1080}}) {
        const auto origin = placeOnPointerScreen(c.px, c.py, screens, c.primary, 985.6, 730.24);
        ASSERT_TRUE(origin);
        EXPECT_NEAR(origin->first, c.x, 1e-9) << c.px << "," << c.py;
        EXPECT_NEAR(origin->second, c.y, 1e-9) << c.px << "," << c.py;
    }
    EXPECT_FALSE(placeOnPointerScreen(0, 0, {}, std::nullopt, 985.6, 730.24));
}

TEST(DuziWindowPlacement, TitleBandIsTheTopRightOfTheClientAreaOffControls)
{
    struct Case {
        double x, y;
        const char* role;
        bool inBand;
    };
    for (const Case& c : {Case{85, 67.2, "", true}, Case{85, 67.3, "", false}, Case{84, 10, "", false},
                          Case{500, 0, "", true}, Case{500, -1, "", false}, Case{500, 30, "static text", true},
                          Case{500, 30, "button", false}, Case{500, 30, "text field", false},
                          Case{500, 30, "slider", false}, Case{500, 30, "link", false},
                          Case{500, 30, "check box", false}, Case{500, 30, "combo box", false}})
        EXPECT_EQ(clickIsInTitleBand(c.x, c.y, c.role), c.inBand) << c.x << "," << c.y << " " << c.role;
}

TEST(DuziWindowPlacement, RestoringTheDefaultSizeKeepsTheTopEdgeOnScreen)
{
    const DuziPixelRect visible{0, 32, 1920, 1048};
    // Full screen is left instead.
    EXPECT_TRUE(restoreDefaultSize({0, 0, 1920, 1080}, true, visible).leaveFullScreen);
    // Within half a pixel: nothing moves.
    EXPECT_FALSE(restoreDefaultSize({100, 100, 985.9, 729.9}, false, visible).frame);
    // Larger: shrinks with the top edge where it was.
    auto outcome = restoreDefaultSize({100, 200, 1400, 900}, false, visible);
    ASSERT_TRUE(outcome.frame);
    EXPECT_EQ(*outcome.frame, (DuziPixelRect{100, 200, 985.6, 730.24}));
    // Near the bottom-right: pulled back inside.
    outcome = restoreDefaultSize({1800, 900, 500, 400}, false, visible);
    ASSERT_TRUE(outcome.frame);
    EXPECT_NEAR(outcome.frame->x, 1920 - 985.6, 1e-9);
    EXPECT_NEAR(outcome.frame->y, 1080 - 730.24, 1e-9);
    // A visible area shorter than the window: the top edge stays inside it.
    outcome = restoreDefaultSize({10, -200, 500, 400}, false, DuziPixelRect{0, 24, 1024, 600});
    ASSERT_TRUE(outcome.frame);
    EXPECT_DOUBLE_EQ(outcome.frame->y, 24);
    // No screen: unclamped.
    outcome = restoreDefaultSize({-500, -500, 500, 400}, false, std::nullopt);
    ASSERT_TRUE(outcome.frame);
    EXPECT_DOUBLE_EQ(outcome.frame->x, -500);
}

TEST(DuziWindowPlacement, TooSmallAWindowGrowsBackWithItsTopEdgeFixed)
{
    EXPECT_EQ(enforceMinimumSize({50, 60, 700, 700}, false), (DuziPixelRect{50, 60, 896, 700}));
    EXPECT_EQ(enforceMinimumSize({50, 60, 1000, 300}, false), (DuziPixelRect{50, 60, 1000, 627.2}));
    EXPECT_FALSE(enforceMinimumSize({50, 60, 895.6, 626.8}, false)); // 0.4 under: left alone
    EXPECT_FALSE(enforceMinimumSize({50, 60, 700, 300}, true));
}

} // namespace
} // namespace vorn
