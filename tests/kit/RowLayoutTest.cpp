#include "kit/ControlModels.h"
#include "kit/DuziRowLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

// A label of `width` on one line that wraps into lines of 18 at any narrower width.
RowSubviews views(double labelWidth, RowSize control)
{
    return {[labelWidth](std::optional<double> width) -> RowSize {
                if (!width || *width >= labelWidth) return {labelWidth, 18};
                const double w = std::max(*width, 1.0);
                return {w, 18 * std::ceil(labelWidth / w)};
            },
            control};
}

TEST(RowLayoutTest, ArrangementAtTheBoundaries)
{
    DuziRowLayout layout;
    const RowSubviews row = views(200, {100, 30});
    // 200 + 14 + 12 + 100 = 326: exactly enough stays inline.
    EXPECT_EQ(layout.arrangement(row, 326), DuziRowArrangement::inline_);
    // One point narrower wraps when the room beside the control is at least 240, else stacks.
    const RowSubviews wide = views(300, {100, 30});
    EXPECT_EQ(layout.arrangement(wide, 425), DuziRowArrangement::wrapped); // 425 − 114 = 311
    EXPECT_EQ(layout.arrangement(row, 325), DuziRowArrangement::stacked); // 325 − 114 = 211 < 240
}

TEST(RowLayoutTest, WrapOrStackByTheRoomBesideTheControl)
{
    DuziRowLayout layout;
    const RowSubviews row = views(400, {100, 30});
    EXPECT_EQ(layout.arrangement(row, 354), DuziRowArrangement::wrapped); // 354 − 114 = 240
    EXPECT_EQ(layout.arrangement(row, 353), DuziRowArrangement::stacked);
    layout.forcesInline = true;
    EXPECT_EQ(layout.arrangement(row, 100), DuziRowArrangement::inline_);
}

TEST(RowLayoutTest, PlacementOfEachArrangement)
{
    DuziRowLayout layout;
    const RowSubviews row = views(400, {100, 30});
    // Wrapped: the label gets the width beside the control, both vertically centred.
    auto placed = layout.place(row, {0, 0, 400, 62});
    EXPECT_EQ(placed.label, (Box{0, 13, 286, 36}));
    EXPECT_EQ(placed.control, (Box{300, 16, 100, 30}));
    // Stacked: label at the top padding, control right-aligned below it, never wider than the row.
    placed = layout.place(views(400, {300, 30}), {0, 0, 280, 100});
    EXPECT_EQ(placed.label.y, 10);
    EXPECT_EQ(placed.label.width, 280);
    EXPECT_EQ(placed.control, (Box{0, 10 + 36 + 8, 280, 30}));
    // Forced inline with a label wider than the row: the control is offered 0.
    layout.forcesInline = true;
    placed = layout.place(views(500, {100, 30}), {0, 0, 400, 62});
    EXPECT_EQ(placed.control.width, 0);
    EXPECT_EQ(placed.control.x, 400);
    // A words limit narrower than the label makes it wrap while it stays inline.
    layout.forcesInline = false;
    layout.wordsLimit = 150;
    placed = layout.place(views(200, {100, 30}), {0, 0, 600, 62});
    EXPECT_EQ(placed.label.width, 150);
    EXPECT_EQ(placed.label.height, 36);
    EXPECT_EQ(placed.control.x, 500);
}

TEST(RowLayoutTest, Sizes)
{
    DuziRowLayout layout;
    EXPECT_EQ(layout.size(views(200, {100, 30}), std::nullopt), (RowSize{326, 30}));
    EXPECT_EQ(layout.size(views(200, {100, 30}), 500.0), (RowSize{500, 30}));
    EXPECT_EQ(layout.size(views(400, {100, 30}), 400.0), (RowSize{400, 48}));            // wrapped: 36 + 12
    EXPECT_EQ(layout.size(views(400, {300, 30}), 280.0), (RowSize{280, 36 + 8 + 30 + 20})); // stacked
    EXPECT_EQ(rowMinHeight(VDDensity::compact), 42);
    EXPECT_EQ(rowMinHeight(VDDensity::normal), 62);
    EXPECT_EQ(rowMinHeight(VDDensity::wide), 74);
}

TEST(RowLayoutTest, SliderReadoutsPinningAndDefault)
{
    struct Case {
        double value, lower, upper;
        bool multiple;
        std::string text;
    };
    const Case cases[] = {
        {0.29, 0, 1, false, "29%"}, {0.57, 0, 1, false, "57%"}, {0.999, 0, 1, false, "99%"},
        {1.3, 0, 1, false, "130%"}, {-0.2, 0, 1, false, "-20%"}, {0.5, 0.5, 0.5, false, "0%"},
        {1.25, 0.5, 2, true, "\xC3\x97" "1.2"}, {2, 0.5, 2, true, "\xC3\x97" "2.0"},
        {std::nan(""), 0, 1, false, "0%"},
    };
    for (const Case& c : cases) EXPECT_EQ(sliderReadout(c.value, c.lower, c.upper, c.multiple), c.text) << c.value;

    EXPECT_EQ(sliderFillShare(1.3, 0, 1), 1);
    EXPECT_EQ(sliderFillShare(-1, 0, 1), 0);
    EXPECT_EQ(sliderFillShare(0.5, 0.5, 0.5), 0);
    EXPECT_EQ(sliderValueAt(-30, 84, 0.5, 2), 0.5);
    EXPECT_EQ(sliderValueAt(200, 84, 0.5, 2), 2);
    EXPECT_DOUBLE_EQ(sliderValueAt(42, 84, 0, 1), 0.5);
    EXPECT_EQ(sliderValueAt(10, 0, 0, 1), 0);
    EXPECT_DOUBLE_EQ(sliderStepped(0.98, 0, 1, 1), 1);
    EXPECT_DOUBLE_EQ(sliderStepped(0.5, 0, 1, -1), 0.45);
    EXPECT_FALSE(sliderDefaultEnabled(0.5005, 0.5));
    EXPECT_TRUE(sliderDefaultEnabled(0.502, 0.5));
    EXPECT_EQ(sliderTrackWidth(VDDensity::wide), 120);
    EXPECT_EQ(sliderTrackWidth(VDDensity::compact), 84);
}

TEST(RowLayoutTest, StepperClampsAndLocks)
{
    int stored = 12;
    Binding<int> value{[&stored] { return stored; }, [&stored](int v) { stored = v; }};
    StepperRules rules{2, 12, false};
    EXPECT_FALSE(rules.plusEnabled(stored));
    EXPECT_EQ(rules.hint(rules.plusEnabled(stored)), "Already at the limit");
    EXPECT_TRUE(rules.step(value, +1)); // still clickable, the value stays
    EXPECT_EQ(stored, 12);
    stored = 40; // set elsewhere, outside the range
    rules.step(value, -1);
    EXPECT_EQ(stored, 12);
    stored = -5;
    rules.step(value, -1);
    EXPECT_EQ(stored, 2);
    rules.locked = true;
    EXPECT_FALSE(rules.step(value, +1));
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(stepperStepped(2147483647, 1, 0, 2147483647), 2147483647);
}

} // namespace
} // namespace vorn
