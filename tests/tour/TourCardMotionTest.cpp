#include "tour/TourCardMotion.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(TourCardMotionTest, TextCrossFadesTowardsTheSideTheUserHeads)
{
    struct Case {
        double since;
        bool forward;
        bool reduceMotion;
        bool running;
        double arrivingOpacity, arrivingShift, leavingOpacity, leavingShift;
    };
    const Case cases[] = {
        // The new copy starts invisible 10 to the right and slides in; the old one slides on out.
        {0, true, false, true, 0, 10, 1, 0},
        {0, false, false, true, 0, -10, 1, 0},
        {0.1, true, false, false, 1, 0, 0, 0},
        {5, false, false, false, 1, 0, 0, 0},
        // Under Reduce Motion the text changes at once.
        {0, true, true, false, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto t = TourTextTransition::at(c.since, c.forward, c.reduceMotion);
        EXPECT_EQ(t.running, c.running) << c.since;
        EXPECT_NEAR(t.arriving.opacity, c.arrivingOpacity, 1e-9) << c.since;
        EXPECT_NEAR(t.arriving.shift, c.arrivingShift, 1e-9) << c.since;
        if (c.running) {
            EXPECT_NEAR(t.leaving.opacity, c.leavingOpacity, 1e-9) << c.since;
            EXPECT_NEAR(t.leaving.shift, c.leavingShift, 1e-9) << c.since;
        }
    }
    // Half-way in time the ease-out is past half-way in change, and the two copies always sum to one.
    const auto half = TourTextTransition::at(0.05, false, false);
    EXPECT_GT(half.arriving.opacity, 0.5);
    EXPECT_LT(half.arriving.opacity, 1);
    EXPECT_NEAR(half.arriving.opacity + half.leaving.opacity, 1, 1e-9);
    EXPECT_LT(half.leaving.shift, -5) << "going back, the old text leaves to the left";
}

TEST(TourCardMotionTest, BoxJumpsFirstAndWithoutAnimationAndSpringsOtherwise)
{
    TourCardBox box;
    EXPECT_EQ(box.height(0), 0);
    box.follow(300, 0, true);
    EXPECT_EQ(box.height(0), 300) << "the first height has nothing to spring from";
    box.follow(360, 1, false);
    EXPECT_EQ(box.height(1), 360);
    EXPECT_FALSE(box.moving(1));

    box.follow(300, 2, true);
    EXPECT_EQ(box.height(2), 360);
    const double early = box.height(2.05);
    EXPECT_LT(early, 360);
    EXPECT_GT(early, 300);
    EXPECT_TRUE(box.moving(2.05));
    // Heading somewhere else mid-flight starts from where the box is, with no jump.
    box.follow(400, 2.05, true);
    EXPECT_NEAR(box.height(2.05), early, 1e-9);
    EXPECT_NEAR(box.height(4), 400, 0.01);
    EXPECT_FALSE(box.moving(4));
    // The same height again restarts nothing.
    box.follow(400, 4, true);
    EXPECT_NEAR(box.height(4), 400, 0.01);
}

} // namespace
} // namespace vorn
