// The export and import flows of whole setups and single app rings, with a chooser that answers
// like the open and save panels, over real files.

#include "AppRingTestSupport.h"
#include "apprings/DuziAppRingTransfer.h"
#include "apprings/DuziFileAccess.h"
#include "apprings/DuziSetupTransfer.h"
#include "model/DuziBrand.h"
#include "platform/fake/FakeFileChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vorn {
namespace {

namespace fs = std::filesystem;
using Step = DuziSetupImportStep::Kind;

class ScriptedChooser : public DuziFileChooser {
public:
    std::optional<std::string> openAnswer;
    std::optional<std::string> saveAnswer;
    std::string proposed;
    std::optional<std::string> chooseFileToOpen(std::string_view) override { return openAnswer; }
    std::optional<std::string> chooseFileToSave(std::string_view name, std::string_view) override
    {
        proposed = std::string(name);
        return saveAnswer;
    }
};

class SetupTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("vorn-transfer-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
        live_.groups.push_back(testing::simpleRing("Main"));
        live_.groups[0].layers[0].slots[0] = testing::runSlot(true);
        DuziAppProfile ring = testing::simpleAppRing("Editor ring");
        liveSet_.profiles.push_back(ring);
        liveSet_.assignments.push_back(testing::linkTo(ring, "com.example.editor", "Editor"));
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    void write(const std::string& name, const std::string& bytes) { ASSERT_FALSE(writeFileAtomically(path(name), bytes)); }

    fs::path folder_;
    DuziConfiguration live_;
    DuziAppProfileSet liveSet_;
    ScriptedChooser chooser_;
};

TEST_F(SetupTransfer, ExportThenImportGivesTheSameSetup)
{
    const DuziMouseSettings mouse{3, std::nullopt, std::nullopt, true};
    const DuziSetupFile file = setupForExport(live_, liveSet_, mouse, "1.0", "7");
    EXPECT_EQ(file.exportedBy, DuziBrand::name + " 1.0 build 7");
    EXPECT_FALSE(setupForExport(live_, liveSet_, DuziMouseSettings{}, std::nullopt, std::nullopt).mouse);
    chooser_.saveAnswer = path("setup.json");
    EXPECT_FALSE(exportSetup(file, chooser_));

    chooser_.openAnswer = path("setup.json");
    const DuziSetupImportStep step = beginSetupImport(chooser_, live_, liveSet_);
    ASSERT_EQ(step.kind, Step::confirmReplace);
    ASSERT_TRUE(step.parsed);
    DuziConfiguration expected = live_;
    expected.groups[0].layers[0].slots[0].run->reviewed = false;
    EXPECT_EQ(step.parsed->configuration, expected);
    EXPECT_EQ(step.parsed->appRings, liveSet_);
    EXPECT_EQ(step.parsed->mouse, mouse);
    EXPECT_EQ(step.dialog->title, "Replace your setup?");
    EXPECT_EQ(step.dialog->confirmTitle, "Replace setup");
    EXPECT_TRUE(step.dialog->destructive);
    EXPECT_NE(step.dialog->text.find("Actions: This file has 1 Action button that runs"), std::string::npos);
}

TEST_F(SetupTransfer, CancellingChangesNothing)
{
    EXPECT_FALSE(exportSetup(DuziSetupFile{}, chooser_));
    EXPECT_EQ(beginSetupImport(chooser_, live_, liveSet_).kind, Step::cancelled);
    DuziAppProfileSet set = liveSet_;
    EXPECT_FALSE(importAppRingFile(chooser_, set, "").notice);
    EXPECT_EQ(set, liveSet_);
}

TEST_F(SetupTransfer, AFailedExportSaysSoAndThatNothingChanged)
{
    chooser_.saveAnswer = path("no/such/folder/setup.json");
    const auto dialog = exportSetup(setupForExport(live_, liveSet_, {}, std::nullopt, std::nullopt), chooser_);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, DuziBrand::name);
    EXPECT_EQ(dialog->symbol, "exclamationmark.triangle");
    EXPECT_EQ(dialog->text.rfind("Vorn could not save that file. ", 0), 0u);
    EXPECT_TRUE(dialog->text.ends_with(". Nothing was changed."));

    const auto notice = exportAppRing(liveSet_, liveSet_.profiles[0].id, chooser_);
    ASSERT_TRUE(notice);
    EXPECT_EQ(chooser_.proposed, "Editor ring app ring.json");
    EXPECT_EQ(notice->rfind("Could not write that file: ", 0), 0u);
    EXPECT_TRUE(notice->ends_with(". Nothing was changed."));
}

TEST_F(SetupTransfer, ImportFailureTexts)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        // Any other object reads as a bare configuration, which then has no rings.
        {"{\"a\": 1}", "That profile has no rings in it."},
        {"[1]", "That file is JSON, but not a Vorn export. Nothing was changed."},
        {"{\"groups\": 5}", "That file is JSON, but not one Vorn made (it starts with \u201Cgroups\u201D). Nothing was changed."},
        {"{\"groups\": [{\"id\": 1}]}", "Vorn could not read that file. Choose a setup file that was exported from Vorn."},
        {"{\"format\": \"vorn.setup\", \"version\": 3, \"configuration\": {}}",
         "That file was made by a newer version of Vorn. Update Vorn, then try again."},
        {"{\"groups\": []}", "That profile has no rings in it."},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        const auto step = setupImportStep(bytes, live_, liveSet_);
        ASSERT_EQ(step.kind, Step::failed);
        EXPECT_EQ(step.dialog->text, text);
    }
    std::string big = "{}";
    big.resize(67108865, ' ');
    write("big.json", big);
    chooser_.openAnswer = path("big.json");
    EXPECT_EQ(beginSetupImport(chooser_, live_, liveSet_).dialog->text, "That file is too large to be a Vorn setup.");
    chooser_.openAnswer = path("absent.json");
    const auto absent = beginSetupImport(chooser_, live_, liveSet_);
    EXPECT_EQ(absent.dialog->text.rfind("Vorn could not open that file. ", 0), 0u);
}

TEST_F(SetupTransfer, AnAppRingFileMetInASetupImportCanBeAdded)
{
    const std::string ringFile = *exportData(liveSet_, liveSet_.profiles[0].id);
    const auto step = setupImportStep(ringFile, live_, liveSet_);
    ASSERT_EQ(step.kind, Step::offerAppRing);
    EXPECT_EQ(step.dialog->title, "This is an app ring");
    EXPECT_EQ(step.dialog->confirmTitle, "Add app ring");

    // Into a set where the app already has its ring: nothing to offer, the outcome is reported.
    DuziAppProfileSet set = liveSet_;
    const auto added = addAppRingFromSetupImport(step.bytes, set, "app.vorn.Vorn");
    ASSERT_TRUE(added.outcome);
    EXPECT_EQ(added.dialog.title, "App ring added");
    EXPECT_EQ(added.dialog.text, added.outcome->message());
    EXPECT_EQ(set.profiles.size(), 2u);

    // Into an empty set: the app is offered.
    DuziAppProfileSet empty;
    const auto offered = addAppRingFromSetupImport(step.bytes, empty, "app.vorn.Vorn");
    EXPECT_EQ(offered.dialog.title, "Use this ring for Editor?");
    EXPECT_EQ(offered.dialog.confirmTitle, "Use it for these apps");

    DuziAppProfileSet full;
    for (int i = 0; i < 200; ++i) full.profiles.push_back(testing::simpleAppRing("R" + std::to_string(i)));
    const auto refused = addAppRingFromSetupImport(step.bytes, full, "");
    EXPECT_FALSE(refused.outcome);
    EXPECT_EQ(refused.dialog.text, "There are already as many app rings as " + DuziBrand::name +
                                       " allows. Remove one first. Nothing was changed.");
}

TEST_F(SetupTransfer, OfferTitleListsThreeAppsThenACount)
{
    DuziFileImport::AppDuziOutcome outcome;
    EXPECT_FALSE(offerImportedAppDuzi(outcome));
    const DuziAppProfile ring = testing::simpleAppRing("R");
    for (const char* name : {"A", "B", "C"}) outcome.offered.push_back(testing::linkTo(ring, "com.x", name));
    EXPECT_EQ(offerImportedAppDuzi(outcome)->title, "Use this ring for A, B, C?");
    outcome.offered.push_back(testing::linkTo(ring, "com.x", "D"));
    EXPECT_EQ(offerImportedAppDuzi(outcome)->title, "Use this ring for A, B, C and 1 more?");
}

TEST_F(SetupTransfer, AppRingPageImport)
{
    write("ring.json", *exportData(liveSet_, liveSet_.profiles[0].id));
    chooser_.openAnswer = path("ring.json");
    DuziAppProfileSet set;
    const auto result = importAppRingFile(chooser_, set, "");
    ASSERT_TRUE(result.outcome);
    EXPECT_EQ(result.notice, "Added. It is not used by any app yet. You can choose which apps use it.");
    write("setup.json", *DuziSetupFile::encodedJSON(setupForExport(live_, liveSet_, {}, std::nullopt, std::nullopt)));
    chooser_.openAnswer = path("setup.json");
    EXPECT_EQ(importAppRingFile(chooser_, set, "").notice,
              "That file is a whole Vorn setup, not a single app ring. Open it under General, Your setup, Import "
              "instead. Nothing was changed.");
    EXPECT_EQ(set.profiles.size(), 1u);
}

TEST_F(SetupTransfer, SummaryNamesMissingAppsAndSlots)
{
    DuziSetupParsed parsed;
    DuziConfiguration now = live_;
    now.groups[0].layers[0].slots[1].kind = DuziActionKind::app;
    now.groups[0].layers[0].slots[1].target = "/opt/Gone/app";
    DuziAppProfileSet set = liveSet_;
    set.profiles[0].configuration.groups[0].layers[0].slots[0].kind = DuziActionKind::file;
    set.profiles[0].configuration.groups[0].layers[0].slots[0].target = "/tmp/notes.txt";
    set.profiles[0].configuration.groups[0].layers[0].slots[0].title = "Notes";
    set.assignments[0].name = "";
    FakeFileChecks files;
    const auto summary = setupImportSummary(parsed, now, set, [](const std::string&) { return false; }, files);
    EXPECT_EQ(summary.title, "Setup imported");
    EXPECT_NE(summary.text.find("their app rings are still in your setup: com.example.editor."), std::string::npos);
    EXPECT_NE(summary.text.find("They are still in your setup: app (your rings), Notes (Editor ring)."), std::string::npos);
}

} // namespace
} // namespace vorn
