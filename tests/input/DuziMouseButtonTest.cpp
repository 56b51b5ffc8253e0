/*
 * Pins the button numbering: numbers start at 0 for the left button, while display names and HID
 * usages count from 1, and only 1 to 31 can be bound.
 */
#include "input/DuziMouse.h"
#include "input/DuziMouseButton.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DuziMouseButton, NamesAndBindability)
{
    struct Case {
        std::int64_t button;
        const char* name;
        bool bindable;
    };
    // The last entries sit on both sides of the upper limit, 31 and 32, and below zero, where a
    // name is still formed: -1 + 1 gives "Button 0".
    const Case cases[] = {
        {0, "Left button", false},   {1, "Right button", true},  {2, "Middle button", true},
        {3, "Back button", true},    {4, "Forward button", true}, {5, "Button 6", true},
        {31, "Button 32", true},     {32, "Button 33", false},    {-1, "Button 0", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DuziMouseButton::name(c.button), c.name) << c.button;
        EXPECT_EQ(DuziMouseButton::isBindable(c.button), c.bindable) << c.button;
    }
}

TEST(DuziMouseButton, HidUsagesMapOneBelowAndOnlyWithinTheBindableRange)
{
    EXPECT_EQ(DuziMouseButton::fromHidUsage(1), std::nullopt); // the left button
    // Usage 2 minus 1 is button 1, the lowest bindable one; usage 33 would give 32, one too many.
    EXPECT_EQ(DuziMouseButton::fromHidUsage(2), 1);
    EXPECT_EQ(DuziMouseButton::fromHidUsage(4), 3);
    EXPECT_EQ(DuziMouseButton::fromHidUsage(32), 31);
    EXPECT_EQ(DuziMouseButton::fromHidUsage(33), std::nullopt);
}

TEST(DuziMouse, SummaryShowsTheCountOnlyFromTwoButtons)
{
    EXPECT_EQ((DuziMouse{"1", "Trail", std::nullopt}.summary()), "Trail");
    EXPECT_EQ((DuziMouse{"1", "Trail", 1}.summary()), "Trail");
    EXPECT_EQ((DuziMouse{"1", "Trail", 2}.summary()), "Trail, 2 buttons");
    EXPECT_EQ((DuziMouse{"1", "Trail", 8}.summary()), "Trail, 8 buttons");
}

} // namespace
} // namespace vorn
