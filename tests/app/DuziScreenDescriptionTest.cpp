/*
 * Checks the one-line text that describes the connected screens, using a scripted screen source.
 * The text for the whole list joins one entry per screen, and the entry for a single screen is
 * also checked alone with a pointer position passed in.
 */
#include "app/DuziScreenDescription.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

class FixedScreens final : public ScreenInfo {
public:
    std::vector<ScreenDescription> list;
    std::optional<ScreenPoint> where;
    // Mutable because `pointer()` is const and still has to count.
    mutable int pointerReads = 0;

    std::vector<ScreenDescription> screens() const override { return list; }
    std::optional<ScreenPoint> pointer() const override
    {
        ++pointerReads;
        return where;
    }
};

TEST(DuziScreenDescription, TagsTheMainScreenAndTheOneUnderThePointer)
{
    FixedScreens screens;
    screens.list = {
        {"eDP-1", {0, 0, 1512, 982}, 2.0, 120, true},
        {"HDMI-1", {1512, -98.7, 1920.9, 1080}, 1.25, 0, false},
    };
    screens.where = ScreenPoint{2000, 10};
    // Sizes and positions lose their fraction towards zero: 1920.9 gives 1920 and -98.7 gives -98,
    // not -99. A refresh rate of 0 is left out.
    EXPECT_EQ(describeScreens(screens),
              "#0 1512x982 @0,0 scale 2.0x 120Hz (main); #1 1920x1080 @1512,-98 scale 1.25x (pointer)");
    // One read serves both screens, so the pointer cannot move between entries.
    EXPECT_EQ(screens.pointerReads, 1);

    screens.where = ScreenPoint{10, 10};
    EXPECT_EQ(describeScreen(0, screens.list[0], screens.where),
              "#0 1512x982 @0,0 scale 2.0x 120Hz (main,pointer)");
    // The right edge belongs to the neighbour; no pointer, no pointer tag.
    EXPECT_EQ(describeScreen(0, screens.list[0], ScreenPoint{1512, 10}),
              "#0 1512x982 @0,0 scale 2.0x 120Hz (main)");
    EXPECT_EQ(describeScreen(1, screens.list[1], std::nullopt), "#1 1920x1080 @1512,-98 scale 1.25x");
}

TEST(DuziScreenDescription, NoScreensGiveAnEmptyText)
{
    FixedScreens screens;
    EXPECT_EQ(describeScreens(screens), "");
}

TEST(DuziScreenDescription, ScaleInItsShortestExactForm)
{
    // Shortest means the fewest digits that read back as the same double, so a third needs
    // sixteen, while whole numbers keep ".0".
    const std::pair<double, std::string> cases[] = {
        {2.0, "2.0"}, {1.0, "1.0"}, {1.5, "1.5"}, {1.25, "1.25"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(shortestDecimal(value), text);
}

} // namespace
} // namespace vorn
