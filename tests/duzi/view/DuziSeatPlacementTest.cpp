/*
 * Checks that seat placement and the hit test agree, so that the seat standing at a point is also
 * the one found there. Each test shows a view in a world, takes a context from it and asks its
 * questions through that context. A seat's point comes out of seatPoint and goes back in through
 * slotAt, or through fanItemAt for an open fan, and must return as the same index.
 */
#include "ViewFixture.h"

#include "duzi/view/DuziSeatPlacement.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace vorn;
using namespace vorn::test;

// Every seat's centre, handed back to the hit test in the view's space, finds that seat again.
TEST(DuziSeatPlacement, SeatPointFindsItsOwnSeatForEveryDesignCountAndStagger)
{
    const DuziThemeKind designs[] = {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                                     DuziThemeKind::ceramic,  DuziThemeKind::halo,   DuziThemeKind::console,
                                     DuziThemeKind::dial,     DuziThemeKind::solaris};
    const std::vector<std::vector<int>> rings{{2}, {5}, {12}, {4, 7}, {3, 8, 12}};
    for (DuziThemeKind design : designs)
        for (const auto& counts : rings) {
            if (design == DuziThemeKind::solaris && counts.size() > 1) continue; // one layer only
            ViewWorld world;
            DuziGroup group = ring(counts);
            DuziConfiguration config = configWith(group, design, false);
            world.show(DuziView::live(group, config, std::nullopt));
            const DuziViewContext c = world.context();
            // Seat points are measured from the centre of the frame and the hit test takes points
            // from its corner, so half the frame is added on both axes.
            const double half = c.geometry.frameSize() / 2;
            for (int layer = 0; layer < static_cast<int>(counts.size()); ++layer)
                for (int slot = 0; slot < counts[static_cast<std::size_t>(layer)]; ++slot) {
                    const auto point = DuziSeatPlacement::seatPoint(c, layer, slot);
                    ASSERT_TRUE(point);
                    const auto hit = DuziSeatPlacement::slotAt(c, {point->x + half, point->y + half});
                    EXPECT_EQ(hit, (DuziSlotIndex{layer, slot}))
                        << "design " << static_cast<int>(design) << " layers " << counts.size() << " seat " << layer << "." << slot;
                }
            // Indexes start at zero, so a count is itself one past the end: rings of 4 and 7 have
            // no slot 4 in layer 0 and no layer 2.
            EXPECT_FALSE(DuziSeatPlacement::seatPoint(c, 0, counts[0]));
            EXPECT_FALSE(DuziSeatPlacement::seatPoint(c, static_cast<int>(counts.size()), 0));
            EXPECT_FALSE(DuziSeatPlacement::slotAt(c, {half, half})); // the hub
            // One list holds the seats of all layers: 3, 8 and 12 make 23 shapes.
            EXPECT_EQ(DuziSeatPlacement::allSeatShapes(c).size(),
                      static_cast<std::size_t>(std::accumulate(counts.begin(), counts.end(), 0)));
        }
}

TEST(DuziSeatPlacement, FansOfGroupSeatsAndTheSeatsUnderThem)
{
    ViewWorld world;
    DuziGroup inner = ring({4}, "Inner");
    DuziGroup outer = ring({8});
    outer.layers[0].slots[2].kind = DuziActionKind::group;
    outer.layers[0].slots[2].groupID = inner.id;
    DuziConfiguration config = configWith(outer, DuziThemeKind::original, false);
    config.groups.push_back(inner);
    world.show(DuziView::preview(outer, config));
    {
        const DuziViewContext before = world.context();
        EXPECT_FALSE(DuziSeatPlacement::expansionFor(before, 0, 1));
        const auto fan = DuziSeatPlacement::expansionFor(before, 0, 2);
        ASSERT_TRUE(fan);
        // Eight seats stand 45 degrees apart, so seat 2 is at 2 × 45 = 90.
        EXPECT_DOUBLE_EQ(fan->centreAngle, 90);
    }
    world.state->previewFanParent = DuziSlotIndex{0, 2};
    const DuziViewContext c = world.context();
    const auto under = DuziSeatPlacement::seatsUnderFan(c, {0, 45, 90, 135, 180, 225, 270, 315}, 8);
    // The fan opens around 90 degrees, over seat 2; seat 6, at 270, lies on the opposite side.
    EXPECT_TRUE(under.count(2));
    EXPECT_FALSE(under.count(6));
    for (int item = 0; item < 4; ++item) {
        // Layer -1 stands for the open fan, and the item takes the place of the slot.
        const auto point = DuziSeatPlacement::seatPoint(c, -1, item);
        ASSERT_TRUE(point);
        const double half = c.geometry.frameSize() / 2;
        EXPECT_EQ(DuziSeatPlacement::fanItemAt(c, {point->x + half, point->y + half}), DuziSlotIndex::expansion(item));
    }
    EXPECT_FALSE(DuziSeatPlacement::seatPoint(c, -1, 4));
    EXPECT_EQ(DuziSeatPlacement::actionAt(c, -1, 0)->title, "App 0");
}
