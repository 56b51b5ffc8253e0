#include "duzi/view/DuziStillBody.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

DuziView hovering(std::optional<DuziSlotIndex> hovered)
{
    DuziView view;
    view.hoveredRaw = hovered;
    return view;
}

} // namespace

// A body is kept only on the second still build in a row with the same seat looks: a pointer moving
// from seat to seat, or anything in the body moving, must never make a whole-body picture each frame.
TEST(DuziStillBody, KeepsOnlyWhatStayedStillForTwoBuilds)
{
    struct Step {
        bool animating;
        std::optional<DuziSlotIndex> hovered;
        bool kept;
    };
    const DuziSlotIndex seat0{0, 0}, seat1{0, 1};
    const std::vector<Step> steps{
        {false, std::nullopt, false},                    // first sight
        {false, std::nullopt, true},                     // still again
        {false, seat0, false},                           // a seat lit
        {false, seat1, false},                           // the pointer moves on
        {false, seat1, true},                            // and rests
        {true, seat1, false},                            // something in the body moves
        {false, seat1, false},                           // first still build after the motion
        {false, seat1, true},                            //
        {false, DuziSlotIndex::expansion(2), false},     // a fan item: the ring's seat lets go
        {false, DuziSlotIndex::expansion(3), true},      // moving within the fan leaves the body alone
        {false, DuziSlotIndex::expansion(5), true},
    };
    DuziStillBody still;
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(still.keep(steps[i].animating, hovering(steps[i].hovered)), steps[i].kept) << "step " << i;
}

TEST(DuziStillBody, TheCentreAndTheSelectionCountAsLooks)
{
    DuziStillBody still;
    DuziView view;
    still.keep(false, view);
    ASSERT_TRUE(still.keep(false, view));
    view.isCentreHovered = true;
    EXPECT_FALSE(still.keep(false, view));
    EXPECT_TRUE(still.keep(false, view));
    view.selected = DuziSlotIndex{0, 4};
    EXPECT_FALSE(still.keep(false, view));
    EXPECT_TRUE(still.keep(false, view));
}
