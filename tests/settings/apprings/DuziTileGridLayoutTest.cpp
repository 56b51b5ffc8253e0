// Where the tiles of a lazy app grid go and which of them a band of the page shows.

#include "settings/apprings/DuziTileGridLayout.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(TileGridLayout, PlacesSixColumnsAndFindsTheRowsInABand)
{
    // 13 tiles: three rows (6, 6, 1), each 100 high with 8 between: 0–100, 108–208, 216–316.
    const DuziTileGridLayout grid{13, 640, 100};
    EXPECT_EQ(grid.rows(), 3u);
    EXPECT_DOUBLE_EQ(grid.height(), 316);
    EXPECT_DOUBLE_EQ(grid.columnWidth(), (640 - 40) / 6.0);
    EXPECT_EQ(grid.rectOf(0), (DuziTileRect{0, 0, 100, 100}));
    EXPECT_EQ(grid.rectOf(7), (DuziTileRect{108, 108, 100, 100}));
    EXPECT_EQ(grid.rectOf(12), (DuziTileRect{0, 216, 100, 100}));

    struct Case {
        const char* name;
        double top, bottom;
        DuziTileRange range;
    };
    const Case cases[] = {
        {"all of it", -50, 400, {0, 13}},
        {"the first row only", 0, 100, {0, 6}},
        {"a band inside the gap between rows sees none of them", 101, 107, {}},
        {"the gap's last point still misses the second row", 100, 108, {}},
        {"one point into the second row", 100, 108.5, {6, 12}},
        {"the last row, which is short", 300, 1000, {12, 13}},
        {"below the grid", 316, 900, {}},
        {"above the grid", -300, 0, {}},
        {"an empty band", 150, 150, {}},
        {"a band the wrong way round", 200, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(grid.visible(c.top, c.bottom), c.range);
    }
}

TEST(TileGridLayout, EmptyAndNarrowGrids)
{
    const DuziTileGridLayout none{0, 640, 100};
    EXPECT_EQ(none.rows(), 0u);
    EXPECT_DOUBLE_EQ(none.height(), 0);
    EXPECT_TRUE(none.visible(0, 1000).empty());
    // Columns never get narrower than 10, however narrow the grid.
    const DuziTileGridLayout narrow{7, 20, 100};
    EXPECT_DOUBLE_EQ(narrow.columnWidth(), 10);
    EXPECT_DOUBLE_EQ(narrow.rectOf(5).x, 5 * 18.0);
    // Of 2,000 apps, a screenful is about 35 tiles.
    const DuziTileGridLayout many{2000, 800, 112};
    const DuziTileRange seen = many.visible(6000, 6700);
    EXPECT_EQ(seen.first % 6, 0u);
    EXPECT_LE(seen.last - seen.first, 48u);
    EXPECT_TRUE(seen.contains(static_cast<std::size_t>(6000 / 120) * 6 + 6));
}

} // namespace
} // namespace vorn
