/*
 * Checks the decisions the two cards are drawn from as plain values: how far the padlock is open,
 * what counts as a hit on the Unlock pill, where the parts lie, what the explanation says and
 * which greys each scheme uses. No application or window is needed. Only the explanation depends
 * on shared state, the global brand name.
 */
#include "actions/lock/DuziLockCard.h"

#include "model/DuziBrand.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DuziLockCard, OpennessTable)
{
    struct Case {
        bool unlocking, settled, hovered;
        double open;
    };
    // The padlock is shut in the last row alone: settled, not hovered and not unlocking. One of
    // the other states is enough to hold it fully open.
    for (const Case c : {Case{true, false, false, 1}, Case{true, true, false, 1}, Case{true, true, true, 1},
                         Case{false, false, false, 1}, Case{false, false, true, 1}, Case{false, true, true, 1},
                         Case{false, true, false, 0}}) {
        EXPECT_EQ(duziLockCardOpenness({.unlockHovered = c.hovered, .settled = c.settled, .unlocking = c.unlocking}),
                  c.open)
            << c.unlocking << c.settled << c.hovered;
    }
}

TEST(DuziLockCard, UnlockCapsuleHitTest)
{
    struct Case {
        double x, y;
        bool inside;
    };
    // Coordinates count from the pill's own corner. It is 208 × 40, so its ends are half circles
    // of radius 20 around (20, 20) and (188, 20). The point (5, 6) is about 20.5 from the first
    // centre and just misses, while (20, 0.5) is 19.5 away and hits.
    for (const Case c : {Case{104, 20, true}, Case{1, 20, true}, Case{207, 20, true}, Case{20, 0.5, true},
                         Case{1, 1, false},     // the rectangle's corner, outside the round end
                         Case{206, 38, false},  // the opposite corner
                         Case{5, 6, false}, Case{-1, 20, false}, Case{104, 41, false}, Case{209, 20, false}}) {
        EXPECT_EQ(duziUnlockCapsuleContains(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(DuziLockCard, LayoutKeepsTheWidthAndGrowsWithTheText)
{
    const auto shortText = DuziLockCardLayout::permissionCard({36, 17, 0}, 140, 110);
    // Only the second text height changes, from one line of 17 to four, so the card must grow by
    // exactly the three extra lines.
    const auto longText = DuziLockCardLayout::permissionCard({36, 17 * 4, 0}, 140, 110);
    EXPECT_EQ(shortText.card.width, 420);
    EXPECT_EQ(longText.card.width, 420);
    EXPECT_EQ(longText.viewWidth, 640);
    EXPECT_EQ(longText.card.height - shortText.card.height, 17 * 3);
    // The 220 is a margin of 110 above and below the card, the same margin that makes the view 420
    // + 220 = 640 wide.
    EXPECT_EQ(longText.viewHeight, longText.card.height + 220);

    const auto card = DuziLockCardLayout::lockCard({});
    EXPECT_EQ(card.primaryButton.width, 208);
    EXPECT_EQ(card.primaryButton.height, 40);
    EXPECT_EQ(card.primaryButton.x + 104, 320); // centred in the 640-point view
    EXPECT_EQ(card.keyboard.width, 286);
    EXPECT_EQ(card.keyboard.y, 110 + 34);
    EXPECT_EQ(card.viewHeight, card.card.y + card.card.height + 110);
    EXPECT_GT(card.footnote.y, card.primaryButton.y + card.primaryButton.height);
}

TEST(DuziLockCard, PermissionExplanationStartsWithALongBrandName)
{
    // The name is global to the process, so it is put back before the checks and later tests do
    // not see the long one. The text has to be built while the long name is set.
    const std::string saved = DuziBrand::name;
    DuziBrand::name = "A Very Long Product Name For Testing Wrapping";
    const auto text = DuziLockCardTexts::permissionExplanation();
    DuziBrand::name = saved;
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(text.rfind("A Very Long Product Name For Testing Wrapping cannot take the keyboard", 0), 0u);
    EXPECT_NE(text.find("Nothing was locked."), std::string::npos);
}

TEST(DuziLockCard, ColoursFollowTheScheme)
{
    const auto dark = DuziLockCardColours::forScheme(true);
    const auto light = DuziLockCardColours::forScheme(false);
    // Fill and ink trade places between the schemes, so the pill stands out in both.
    EXPECT_EQ(dark.pillFill, DuziGrey{1});
    EXPECT_EQ(dark.pillInk, DuziGrey{0});
    EXPECT_EQ(light.pillFill, DuziGrey{0});
    EXPECT_EQ(light.pillInk, DuziGrey{1});
    EXPECT_EQ(light.titleTop, DuziGrey{0.12});
    EXPECT_EQ(light.titleBottom, DuziGrey{0.45});
    EXPECT_EQ(light.keyBorder, (DuziGrey{1, 0.6}));
    EXPECT_EQ(dark.keyBorder, (DuziGrey{1, 0.1}));
    EXPECT_EQ(light.keyBase, DuziGrey{0.55});
    // The padlock always contrasts with its key.
    EXPECT_NE(dark.lockKeyFill, dark.padlock);
    EXPECT_NE(light.lockKeyFill, light.padlock);
}

} // namespace
} // namespace vorn
