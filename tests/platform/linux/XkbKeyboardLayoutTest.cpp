// Key characters from real XKB keymaps compiled from the system's XKB data.

#include "platform/linux/XkbKeyboardLayout.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

XkbLayoutNames layoutNamed(std::string layout, std::string variant = {})
{
    XkbLayoutNames names;
    names.rules = "evdev";
    names.model = "pc105";
    names.layout = std::move(layout);
    names.variant = std::move(variant);
    return names;
}

TEST(XkbKeyboardLayout, UsLayoutTypesLowerCaseLettersAndPunctuation)
{
    XkbKeyboardLayout us(layoutNamed("us"));
    ASSERT_TRUE(us.isValid());
    EXPECT_EQ(us.textForKey(0), "a");   // A
    EXPECT_EQ(us.textForKey(12), "q");  // Q
    EXPECT_EQ(us.textForKey(18), "1");
    EXPECT_EQ(us.textForKey(27), "-");
    EXPECT_EQ(us.textForKey(41), ";");
    EXPECT_EQ(us.textForKey(122), std::nullopt); // F1 types nothing
    EXPECT_EQ(us.textForKey(56), std::nullopt);  // Shift types nothing
    EXPECT_EQ(us.textForKey(52), std::nullopt);  // no key at that code
}

TEST(XkbKeyboardLayout, OtherLayoutsFollowTheirKeymap)
{
    XkbKeyboardLayout german(layoutNamed("de"));
    ASSERT_TRUE(german.isValid());
    EXPECT_EQ(german.textForKey(16), "z"); // the Y position types z
    EXPECT_EQ(german.textForKey(6), "y");
    EXPECT_EQ(german.textForKey(41), "\u00F6");
    EXPECT_EQ(german.textForKey(24), "\u00B4"); // a dead acute shows its mark

    XkbKeyboardLayout french(layoutNamed("fr"));
    ASSERT_TRUE(french.isValid());
    EXPECT_EQ(french.textForKey(0), "q"); // AZERTY
    EXPECT_EQ(french.textForKey(12), "a");
}

TEST(XkbKeyboardLayout, UnknownLayoutGivesNoCharacters)
{
    XkbKeyboardLayout nonsense(layoutNamed("no-such-layout-here"));
    if (nonsense.isValid()) GTEST_SKIP() << "xkbcommon fell back to a default keymap";
    EXPECT_EQ(nonsense.textForKey(0), std::nullopt);
}

} // namespace
} // namespace vorn
