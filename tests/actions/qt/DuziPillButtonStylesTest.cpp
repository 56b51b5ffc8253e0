// How the lock cards' pills answer pressing and hovering: the press dims and shrinks the label, the
// hover dims it further, and a disabled pill ignores the pointer.
#include "actions/qt/DuziPillButtonStyles.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(DuziPillButtonStyles, PressAndHoverMultiply)
{
    const struct {
        bool pressed, hovering, enabled;
        double opacity, scale;
    } pill[] = {
        {false, false, true, 1, 1},     {false, true, true, 0.9, 1},  {true, false, true, 0.8, 0.99},
        {true, true, true, 0.72, 0.99}, {false, true, false, 1, 1},   {true, true, false, 0.8, 0.99},
    };
    for (const auto& c : pill) {
        const DuziPillPose pose = duziPillButtonStyle(c.pressed, c.hovering, c.enabled);
        EXPECT_NEAR(pose.opacity, c.opacity, 1e-12) << c.pressed << c.hovering << c.enabled;
        EXPECT_DOUBLE_EQ(pose.scale, c.scale);
    }
}

TEST(DuziPillButtonStyles, TheUnlockPillDimsWithItsEasedHover)
{
    const struct {
        bool pressed;
        double hover;
        bool enabled;
        double opacity;
    } unlock[] = {
        {false, 0, true, 1},   {false, 0.5, true, 0.95}, {false, 1, true, 0.9}, {true, 1, true, 0.72},
        {false, 1, false, 1},  {false, 7, true, 0.9},    {false, -1, true, 1},
    };
    for (const auto& c : unlock)
        EXPECT_NEAR(duziUnlockPillStyle(c.pressed, c.hover, c.enabled).opacity, c.opacity, 1e-12) << c.hover;
}
