// The wrapping layout of the Mouse header and the buttons-in-use chips.

#include "OpeningTestHost.h"

#include "settings/opening/DuziButtonsInUseChips.h"
#include "settings/opening/DuziFlowArrangement.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// Items are placed from left to right with a gap of 8, and a new line starts 8 below the tallest
// item of the line before. The reported width is that of the widest line, not the width that was
// offered, so a caller can hug the content.
TEST(FlowArrangement, WrapsCentresAndReportsTheWidestLine)
{
    struct Case {
        const char* name;
        std::vector<Vec2> sizes;
        double width;
        std::vector<Box> frames;
        double reportedWidth;
        double height;
    };
    // The fit is inclusive: 40 + 8 + 52 = 100 stays on the line, while 40 + 8 + 53 = 101 wraps and
    // starts at 20 + 8 = 28. For the oversized item the lines start at 0, 10 + 8 = 18 and 18 + 26
    // + 8 = 52, which gives a height of 62. Centring moves the 10 high item down by (26 - 10) / 2
    // = 8.
    const Case cases[] = {
        {"nothing", {}, 100, {}, 0, 0},
        {"exact fit stays on the line", {{40, 20}, {52, 20}}, 100, {{0, 0, 40, 20}, {48, 0, 52, 20}}, 100, 20},
        {"one point over wraps", {{40, 20}, {53, 20}}, 100, {{0, 0, 40, 20}, {0, 28, 53, 20}}, 53, 48},
        {"width 0 puts every item on a line of its own", {{10, 10}, {10, 10}}, 0, {{0, 0, 10, 10}, {0, 18, 10, 10}}, 10, 28},
        {"an oversized item keeps its width on its own line",
         {{30, 10}, {150, 26}, {20, 10}},
         100,
         {{0, 0, 30, 10}, {0, 18, 150, 26}, {0, 52, 20, 10}},
         150,
         62},
        {"shorter items are centred on their line", {{20, 26}, {20, 10}}, 100, {{0, 0, 20, 26}, {28, 8, 20, 10}}, 48, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = DuziFlowArrangement::arrangeRows(c.sizes, c.width, 8, 8);
        // This has to stop the test on a mismatch, because the loop below indexes the result by
        // the expected count.
        ASSERT_EQ(result.frames.size(), c.frames.size());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            EXPECT_DOUBLE_EQ(result.frames[i].x, c.frames[i].x) << i;
            EXPECT_DOUBLE_EQ(result.frames[i].y, c.frames[i].y) << i;
            EXPECT_DOUBLE_EQ(result.frames[i].width, c.frames[i].width) << i;
        }
        EXPECT_DOUBLE_EQ(result.width, c.reportedWidth);
        EXPECT_DOUBLE_EQ(result.height, c.height);
    }
}

// The chips read their plan from the fake host, and the names they post are collected in posted.
class Chips : public ::testing::Test {
protected:
    OpeningTestHost host;
    std::vector<std::string> posted;
    // Declared last on purpose of order: members are built from top to bottom and destroyed in
    // reverse, so host and posted exist for as long as the chips that refer to them.
    DuziButtonsInUseChips chips{host, [this](const std::string& name) { posted.push_back(name); }};
};

// Every losing claim of a conflict becomes a warning chip, and every binding becomes a plain one.
// The winner of the conflict is shown through its binding, so it is not lost among the warnings.
TEST_F(Chips, AnInputOfThreeOwnersGivesTwoWarningsAndOneChip)
{
    const Uuid work = Uuid::random();
    const Uuid home = Uuid::random();
    using Kind = DuziChipOwner::Kind;
    const DuziButtonsInUsePlan::Claim winner{{Kind::duzi, work, {}}, "Work's mouse button"};
    const DuziButtonsInUsePlan::Claim second{{Kind::global, home, {}}, "Home's global mouse button"};
    const DuziButtonsInUsePlan::Claim third{{Kind::app, {}, "org.mail"}, "Mail's own ring button"};
    host.plan.conflicts = {{"Back button", winner, {second, third}}};
    host.plan.bindings = {{"Back button", winner}, {"Forward button", {{Kind::remap, {}, {}}, "the Middle button stand-in"}}};

    // Warnings come first. The number in the id runs on across both lists and only the letter
    // changes, so two losers and two bindings give c0, c1, b2 and b3. The ids stay unique within
    // the list.
    const auto list = chips.chips();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].id, "c0");
    EXPECT_EQ(list[1].id, "c1");
    EXPECT_EQ(list[2].id, "b2");
    EXPECT_EQ(list[3].id, "b3");
    EXPECT_TRUE(list[0].warning && list[1].warning);
    EXPECT_EQ(list[0].help, "Back button is set twice. Work's mouse button uses it; Home's global mouse button does not. Clear one.");
    // A warning chip carries the losing claim as its owner, so clearing it removes the claim that
    // does not work and leaves the winner alone.
    EXPECT_EQ(list[1].owner, third.owner);
    EXPECT_EQ(list[2].help, "Work's mouse button");
    EXPECT_FALSE(list[2].warning);
}

TEST_F(Chips, ClaimsThatCannotOpenWhileAppRingsAreOffSaySo)
{
    using Kind = DuziChipOwner::Kind;
    const Uuid ring = Uuid::random();
    host.plan.bindings = {{"Button 6", {{Kind::app, {}, "org.mail"}, "Mail's own ring button"}},
                          {"Button 7", {{Kind::frontApp, ring, {}}, "Work's app ring button"}},
                          {"Button 8", {{Kind::duzi, ring, {}}, "Work's mouse button"}}};
    const std::string off = " (not active: app rings are off for it)";
    // The chips are built anew on each call, so a change to the host's app rings shows up without
    // making a new object.
    auto helps = [&] {
        std::vector<std::string> out;
        for (const auto& chip : chips.chips()) out.push_back(chip.help);
        return out;
    };
    EXPECT_EQ(helps(), (std::vector<std::string>{"Mail's own ring button", "Work's app ring button", "Work's mouse button"}));
    // Switching off one app marks only the claim of that app. The front app claim names a ring and
    // no app, so it stays active until app rings are off as a whole. The ring's own mouse button
    // is marked in neither case.
    host.appRings.disabledApps = {"org.mail"};
    EXPECT_EQ(helps(), (std::vector<std::string>{"Mail's own ring button" + off, "Work's app ring button", "Work's mouse button"}));
    host.appRings.disabledApps.clear();
    host.appRings.isEnabled = false;
    EXPECT_EQ(helps(), (std::vector<std::string>{"Mail's own ring button" + off, "Work's app ring button" + off,
                                                 "Work's mouse button"}));
}

TEST_F(Chips, ClearingTheMiddleClickStandInTellsTheButtonRows)
{
    using Kind = DuziChipOwner::Kind;
    host.plan.bindings = {{"Button 6", {{Kind::remap, {}, {}}, "the Middle button stand-in"}},
                          {"Button 7", {{Kind::duzi, Uuid::random(), {}}, "Work's mouse button"}}};
    // The list is a copy taken before anything is cleared, so its second and first chip can both
    // still be used afterwards.
    const auto list = chips.chips();
    chips.clear(list[1]);
    EXPECT_TRUE(posted.empty());
    chips.clear(list[0]);
    EXPECT_EQ(posted, std::vector<std::string>{"vorn.remapChanged"});
    EXPECT_EQ(host.cleared, (std::vector<DuziChipOwner>{list[1].owner, list[0].owner}));
}

} // namespace
} // namespace vorn::test
