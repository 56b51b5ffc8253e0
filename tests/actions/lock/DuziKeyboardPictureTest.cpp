/*
 * Checks the numbers behind the drawn keyboard and its padlock without painting anything: where
 * the keys lie, which one is the lock key, and how the glyph scales and opens.
 */
#include "actions/lock/DuziKeyboardPicture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {
namespace {

long lockKeys(const DuziKeyboardPicture& picture)
{
    const auto keys = picture.keys();
    return std::ranges::count_if(keys, [](const DuziPictureKey& k) { return k.isLock; });
}

TEST(DuziKeyboardPicture, SizeAndLockKey)
{
    const DuziKeyboardPicture picture;
    EXPECT_EQ(picture.width(), 286);
    EXPECT_EQ(picture.height(), 107.5);
    const auto keys = picture.keys();
    ASSERT_EQ(keys.size(), 21u);
    EXPECT_EQ(lockKeys(picture), 1);
    EXPECT_TRUE(keys[7 + 3].isLock); // the fourth key of the second row
    // Columns are 42 apart with keys 34 wide, which makes the whole width 6 × 42 + 34 = 286. Rows
    // are 38.5 apart.
    EXPECT_EQ(keys[7 + 3].cell, (DuziLockRect{3 * 42, 38.5, 34, 28}));
    EXPECT_EQ(keys.back().cell.y + keys.back().cell.height + 2.5, 107.5);

    struct Case {
        const char* name;
        DuziKeyboardPicture picture;
    };
    // A lock position outside rows 0 to 2 or columns 0 to 6 marks no key, but the grid keeps all
    // its 21 keys.
    for (const auto& c : {Case{"dimmed", {.dimmed = true}}, Case{"row out of the grid", {.lockRow = 3}},
                          Case{"column out of the grid", {.lockColumn = 7}},
                          Case{"negative position", {.lockRow = -1}}}) {
        EXPECT_EQ(lockKeys(c.picture), 0) << c.name;
        EXPECT_EQ(c.picture.keys().size(), 21u) << c.name;
    }
    const DuziKeyboardPicture empty{.columns = 0};
    EXPECT_TRUE(empty.keys().empty());
    // No columns must give 0, not the negative width that subtracting a trailing gap would leave.
    EXPECT_EQ(empty.width(), 0);
}

TEST(DuziLockGlyph, ShackleSwingsAndLifts)
{
    struct Case {
        double open, angle, lift;
    };
    // Angle and lift grow linearly with openness, so half open gives half of -34 and of 2.6, while
    // the pivot stays put.
    for (const Case c : {Case{0, 0, 0}, Case{0.5, -17, 1.3}, Case{1, -34, 2.6}}) {
        const auto glyph = DuziLockGlyphGeometry::fitting(16, 16, c.open);
        EXPECT_DOUBLE_EQ(glyph.unit, 1);
        EXPECT_DOUBLE_EQ(glyph.shackleAngleDegrees, c.angle);
        EXPECT_DOUBLE_EQ(glyph.shackleLift, c.lift);
        EXPECT_DOUBLE_EQ(glyph.pivotX, 4.6);
        EXPECT_DOUBLE_EQ(glyph.pivotY, 8);
    }
}

TEST(DuziLockGlyph, FitsASquareInTheOfferedSpace)
{
    // The shorter side sets the square: 13 / 16 = 0.8125 per unit, centred by (20 - 13) / 2 = 3.5.
    // The body is measured inside that square, so its x of 1.625 does not include the 3.5.
    const auto glyph = DuziLockGlyphGeometry::fitting(20, 13, 0);
    EXPECT_DOUBLE_EQ(glyph.unit, 0.8125);
    EXPECT_DOUBLE_EQ(glyph.squareX, 3.5);
    EXPECT_DOUBLE_EQ(glyph.squareY, 0);
    EXPECT_NEAR(glyph.body.x, 1.625, 1e-9);
    EXPECT_NEAR(glyph.body.y, 5.85, 1e-9);
    EXPECT_NEAR(glyph.body.width, 9.75, 1e-9);
    EXPECT_NEAR(glyph.body.height, 6.5, 1e-9);
}

} // namespace
} // namespace vorn
