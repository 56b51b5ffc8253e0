/*
 * Checks what the tour card displays, computed from the step table without a window: texts,
 * buttons and progress bars, the kicker line and the pose of the step's symbol. TourCardModel::of
 * takes the step on show and the step being moved to, which differ while a move is under way. The
 * symbol's pose depends on the step, a flag set here for the last step, and how far the entrance
 * has run.
 */
#include "tour/TourCardModel.h"

#include "model/DuziBrand.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(TourCardModelTest, CounterNumeralButtonsAndBarsFollowTheSteps)
{
    const auto steps = tourSteps();
    const auto first = TourCardModel::of(steps, 0, 0);
    // The counter comes in two parts, which together must read as one text, spacing included.
    EXPECT_EQ(first.counterNumber + first.counterRest, "1 of 22");
    EXPECT_EQ(first.counterAccessible, "Step 1 of 22");
    EXPECT_EQ(first.numeral, "01");
    EXPECT_FALSE(first.backEnabled);
    EXPECT_EQ(first.backOpacity, 0.4);
    EXPECT_TRUE(first.showsSkip);
    EXPECT_EQ(first.nextTitle, "Next");

    const auto tenth = TourCardModel::of(steps, 9, 9);
    // Numerals have two digits: index 0 gives "01" and index 9 gives "10" without a further zero.
    EXPECT_EQ(tenth.numeral, "10");
    EXPECT_TRUE(tenth.backEnabled);
    EXPECT_EQ(tenth.backOpacity, 0.95);

    // Back follows the step being moved to, the rest the step on show.
    const auto moving = TourCardModel::of(steps, 0, 1);
    EXPECT_TRUE(moving.backEnabled);
    EXPECT_EQ(moving.numeral, "01");

    const auto last = TourCardModel::of(steps, 21, 21);
    EXPECT_TRUE(last.isLast);
    EXPECT_FALSE(last.showsSkip);
    EXPECT_EQ(last.nextTitle, "Get Started");

    const auto sixth = TourCardModel::of(steps, 5, 5);
    ASSERT_EQ(sixth.bars.size(), 22u);
    // For index 5, bars 0 to 4 are passed (0.45), bar 5 is current (1) and bars 6 to 21 are still
    // ahead (0.14).
    for (int i = 0; i < 22; ++i) EXPECT_EQ(sixth.bars[i], i < 5 ? 0.45 : i == 5 ? 1 : 0.14) << i;
}

TEST(TourCardModelTest, KickerNamesThePageOrTheBrand)
{
    struct Case {
        std::optional<DuziSettingsPage> page;
        std::string kicker;
    };
    // The rings page goes by the brand name and the motion page by "Effects", so the kicker cannot
    // be built from the enumerator names.
    const Case cases[] = {
        {std::nullopt, DuziBrand::name},
        {DuziSettingsPage::rings, "Settings \u00B7 " + DuziBrand::name},
        {DuziSettingsPage::motion, "Settings \u00B7 Effects"},
        {DuziSettingsPage::general, "Settings \u00B7 General"},
        {DuziSettingsPage::about, "Settings \u00B7 About"},
    };
    for (const Case& c : cases) {
        TourStep step;
        step.page = c.page;
        EXPECT_EQ(tourKicker(step), c.kicker);
    }
}

TEST(TourCardModelTest, SymbolEntranceStartsTurnedAndEndsAtRest)
{
    const auto start = tourSymbolPose(0, false, 0);
    EXPECT_EQ(start.rotation, -70);
    EXPECT_EQ(start.opacity, 0);
    EXPECT_TRUE(start.sheen);
    EXPECT_EQ(start.sheenOffset, -20);
    const auto fifth = tourSymbolPose(5, false, 0.5);
    EXPECT_EQ(fifth.offset, (Vec2{-2.5, 2.5}));
    EXPECT_EQ(fifth.opacity, 1);
    EXPECT_FALSE(fifth.sheen);
    // The pattern repeats every twelve steps.
    EXPECT_EQ(tourSymbolPose(15, false, 0.2).offset, tourSymbolPose(3, false, 0.2).offset);
    const auto last = tourSymbolPose(21, true, 0);
    EXPECT_EQ(last.scale, 0.7);
    EXPECT_TRUE(last.sheen);
    // However an entrance starts, it has to end at exactly full scale and no rotation, or the
    // symbol would stay distorted while the step is read.
    const auto rest = tourSymbolPose(21, true, 1);
    EXPECT_EQ(rest.scale, 1);
    EXPECT_EQ(rest.rotation, 0);
    EXPECT_FALSE(rest.sheen);
}

} // namespace
} // namespace vorn
