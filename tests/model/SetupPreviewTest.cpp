// The confirmation before a setup import and the summary after it.

#include "RingFixtures.h"
#include "model/DuziSetupPreview.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

const std::string kLastParagraph =
    "This can't be undone with Ctrl+Z. If you want to keep what you have now, cancel and export it first.";

TEST(SetupPreview, CountsRingsFansAppRingsAndApps)
{
    testing::RingFixture fixture({"A+", "B", "C"});
    fixture.link("A", "B");
    DuziAppProfileSet set;
    set.profiles.resize(2);
    set.assignments.resize(1);
    EXPECT_EQ(summaryCounts(fixture.configuration, set), (DuziSetupCounts{2, 1, 2, 1}));
    EXPECT_EQ(summaryCounts(fixture.configuration, std::nullopt), (DuziSetupCounts{2, 1, 0, 0}));
}

TEST(SetupPreview, ReplacePreviewParagraphs)
{
    const auto preview = replacePreview({1, 0, 0, 0}, {3, 1, 0, 0}, false, 0);
    EXPECT_EQ(preview.title, "Replace your setup?");
    EXPECT_EQ(preview.body,
              "Your rings: The 1 ring you have now will be replaced by the 3 rings and 1 group fan in this file. That "
              "includes their designs, symbols, shortcuts and slots, and how your rings look and sound.\n\n"
              "App rings: This file doesn't include any, and you don't have any either.\n\n" +
                  kLastParagraph);

    const auto keep = replacePreview({1, 0, 2, 1}, {1, 0, 0, 0}, false, 1);
    EXPECT_NE(keep.body.find("App rings: This file doesn't include any, so your 2 app rings (1 app) will stay as they are."),
              std::string::npos);
    EXPECT_NE(keep.body.find("Actions: This file has 1 Action button that runs a shortcut"), std::string::npos);

    const auto adds = replacePreview({1, 0, 0, 0}, {1, 0, 0, 0}, true, 3);
    EXPECT_NE(adds.body.find("App rings: You don't have any right now. This file adds 0 app rings (0 apps)."),
              std::string::npos);
    EXPECT_NE(adds.body.find("Actions: This file has 3 Action buttons that run a shortcut, a file manager action or a command. "
                             "None runs on its own. The first time you press one, Vorn shows you what it will run and asks."),
              std::string::npos);

    const auto replaces = replacePreview({2, 2, 1, 1}, {1, 0, 3, 4}, true, 0);
    EXPECT_NE(replaces.body.find("The 2 rings and 2 group fans you have now"), std::string::npos);
    EXPECT_NE(replaces.body.find("App rings: Your 1 app ring (1 app) will be replaced by the 3 app rings (4 apps) in this "
                                 "file, along with the apps they belong to and any apps you turned off."),
              std::string::npos);
}

TEST(SetupPreview, ImportSummaryParagraphs)
{
    DuziSetupParsed parsed;
    const auto plain = importSummary(parsed, 1, 0, false, {}, {});
    EXPECT_EQ(plain.title, "Setup imported");
    EXPECT_EQ(plain.body, "Your setup now has 1 ring and 0 app rings.");

    EXPECT_EQ(importSummary(parsed, 3, 2, true, {}, {}).body, "Your setup now has 3 rings. Your 2 app rings were not changed.");

    parsed.ignoredLiveReferences = {"PID", "windowID"};
    parsed.repairs = {"First repair.", "Second repair."};
    const auto full = importSummary(parsed, 2, 1, false, {"A", "B", "C", "D", "E", "F", "G"}, {"Mail (your rings)"});
    EXPECT_EQ(full.body,
              "Your setup now has 2 rings and 1 app ring.\n\n"
              "These apps aren't installed on this computer, but their app rings are still in your setup: A, B, C, D, E, F "
              "and 1 more.\n\n"
              "Some buttons open an app or file that can't be found on this computer. They are still in your setup: Mail "
              "(your rings).\n\n"
              "This file contained technical items that Vorn never reads (PID, windowID). They were skipped.\n\n"
              "First repair.\n\nSecond repair.");
}

TEST(SetupPreview, PhrasesCountSingularAndPlural)
{
    EXPECT_EQ(groupFanPhrase(0), "");
    EXPECT_EQ(groupFanPhrase(1), " and 1 group fan");
    EXPECT_EQ(groupFanPhrase(2), " and 2 group fans");
    EXPECT_EQ(appDuziCountPhrase(1, 1), "1 app ring (1 app)");
    EXPECT_EQ(appDuziCountPhrase(0, 3), "0 app rings (3 apps)");
}

} // namespace
} // namespace vorn
