// Importing an app-ring file into the set: which apps are offered, kept or skipped, the outcome
// sentence, linking the offered apps, every failure's sentence and the app-ring fixture corpus.

#include "AppRingTestSupport.h"
#include "apprings/DuziFileImport.h"
#include "model/DuziBrand.h"
#include "model/json/DuziAppAssignmentJson.h"
#include "model/json/DuziAppProfileJson.h"
#include "model/json/DuziAppProfileSetJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vorn {
namespace {

using testing::linkTo;
using testing::simpleAppRing;
using ImportError = DuziAppProfileSet::ImportError;
namespace FI = DuziFileImport;

std::string fileWith(const DuziAppProfile& profile, const std::vector<DuziAppAssignment>& apps)
{
    DuziAppProfileSet::Shared shared{2, profile, apps};
    return *dumpJson(toJson(shared), 2);
}

TEST(FileImport, OffersKeepsAndSkipsTheFileApps)
{
    DuziAppProfile ring = simpleAppRing("Shared");
    DuziAppProfileSet set;
    DuziAppProfile own = simpleAppRing("Own");
    set.profiles.push_back(own);
    set.assignments.push_back(linkTo(own, "com.example.kept", "Kept"));
    DuziAppAssignment withPath = linkTo(ring, "com.example.new", "New");
    withPath.path = "/opt/new";
    DuziAppAssignment longName = linkTo(ring, "com.example.long", std::string(201, 'n'));
    const std::string data = fileWith(ring, {withPath, linkTo(ring, "com.example.kept", "Kept"),
                                             linkTo(ring, "app.vorn.Vorn"), linkTo(ring, "not valid"),
                                             linkTo(ring, "com.example.new", "Again"), longName,
                                             linkTo(ring, "com.example.long")});
    const auto outcome = FI::importAppDuzi(data, set, "app.vorn.Vorn");
    ASSERT_TRUE(outcome.ok());
    ASSERT_EQ(outcome->offered.size(), 1u);
    EXPECT_EQ(outcome->offered[0],
              (DuziAppAssignment{"com.example.new", "New", "/opt/new", outcome->profileID, std::nullopt, std::nullopt}));
    EXPECT_EQ(outcome->keptOnTheirOwnDuzi, std::vector<std::string>{"Kept"});
    EXPECT_EQ(outcome->skipped, 5u) << "own, invalid, repeated, too long, and a repeat of a skipped entry";
    EXPECT_FALSE(outcome->keptInactiveTriggers);
    EXPECT_EQ(set.assignments.size(), 1u) << "nothing linked yet";
    EXPECT_EQ(outcome->message(),
              "Added. It is not used by any app yet. You can choose which apps use it. Kept already has a ring of its "
              "own, which was not changed. 5 apps listed in the file could not be offered.");

    const auto linked = FI::assignOfferedApps(outcome->offered, outcome->profileID, set);
    EXPECT_EQ(linked, std::vector<std::string>{"New"});
    EXPECT_EQ(FI::assignOfferedApps(outcome->offered, outcome->profileID, set), std::vector<std::string>{})
        << "an app that has a ring by now is passed over";
    EXPECT_TRUE(FI::assignOfferedApps(outcome->offered, Uuid::random(), set).empty());
}

TEST(FileImport, OutcomeSentences)
{
    FI::AppDuziOutcome none;
    EXPECT_EQ(none.message(), "Added. It is not used by any app yet. Pick it from an app's menu to use it.");
    FI::AppDuziOutcome triggers;
    triggers.keptOnTheirOwnDuzi = {"A", "B"};
    triggers.skipped = 1;
    triggers.keptInactiveTriggers = true;
    EXPECT_EQ(triggers.message(),
              "Added. It is not used by any app yet. A, B already have a ring of its own, which was not changed. 1 app "
              "listed in the file could not be offered. Pick it from an app's menu to use it. Its shortcut and button "
              "settings were kept, but only your main ring's shortcuts and buttons are active.");
}

TEST(FileImport, TriggersOfTheImportedRingAreReported)
{
    DuziAppProfile ring = simpleAppRing("Keys");
    ring.configuration.groups[0].appMouseButton = 5;
    DuziAppProfileSet set;
    const auto outcome = FI::importAppDuzi(fileWith(ring, {}), set, "");
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome->keptInactiveTriggers);
}

TEST(FileImport, SixtyFourMebibyteBoundary)
{
    std::string data = fileWith(simpleAppRing("Big"), {});
    data.resize(67108864, ' ');
    DuziAppProfileSet set;
    EXPECT_TRUE(FI::importAppDuzi(data, set, "").ok());
    data.push_back(' ');
    const auto refused = FI::importAppDuzi(data, set, "");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(FI::appDuziErrorMessage(refused.error(), data),
              "That file is too large to be an app ring. Nothing was changed.");
    EXPECT_EQ(set.profiles.size(), 1u);
}

TEST(FileImport, ErrorSentences)
{
    const std::string brand = DuziBrand::name;
    const std::string valid = fileWith(simpleAppRing("R"), {});
    EXPECT_EQ(FI::appDuziErrorMessage(ImportError::newerThanThisVersion(), valid),
              "That file is from a newer " + brand + ". Update " + brand + ", then try again. Nothing was changed.");
    EXPECT_EQ(FI::appDuziErrorMessage(ImportError::tooMany(), valid),
              "There are already as many app rings as " + brand + " allows. Remove one first. Nothing was changed.");
    EXPECT_EQ(FI::appDuziErrorMessage(ImportError::invalid("Bad."), valid), "Bad. Nothing was changed.");
    EXPECT_EQ(FI::appDuziErrorMessage(ImportError::unreadable(), "{\"format\": \"vorn.setup\"}"),
              "That file is a whole Vorn setup, not a single app ring. Open it under General, Your setup, Import "
              "instead. Nothing was changed.");
    EXPECT_EQ(FI::appDuziErrorMessage(ImportError::unreadable(), "{\"version\": \"2\", \"profile\": {}, \"apps\": []}"),
              "That app ring cannot be read: \u201Cversion\u201D has the wrong kind of value. Nothing was changed.");
}

TEST(FileImport, DecodeProblemsNameThePlace)
{
    const std::string id = "00000000-0000-4000-8000-000000000001";
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"{\"version\": 2, \"profile\": {\"name\": \"n\", \"configuration\": {}}, \"apps\": []}",
         "\u201Cprofile.id\u201D is missing"},
        {"{\"version\": 2, \"profile\": {\"id\": \"" + id + "\", \"name\": \"n\", \"configuration\": {\"groups\": [1]}}, \"apps\": []}",
         "\u201Cprofile.configuration.groups[0]\u201D has the wrong kind of value"},
        {"{\"version\": 2, \"profile\": {\"id\": \"" + id + "\", \"name\": null, \"configuration\": {}}, \"apps\": []}",
         "\u201Cprofile.name\u201D is missing"},
        {"{\"version\": 2, \"profile\": {\"id\": \"nope\", \"name\": \"n\", \"configuration\": {}}, \"apps\": []}",
         "\u201Cprofile.id\u201D is damaged"},
        {"{\"version\": 2, \"profile\": {\"id\": \"" + id + "\", \"name\": \"n\", \"configuration\": {}}, \"apps\": [{\"bundleID\": 4}]}",
         "\u201Capps[0].bundleID\u201D has the wrong kind of value"},
        {"[]", "\u201Cthe top level\u201D has the wrong kind of value"},
        {"{\"version\": 2, \"profile\": {\"id\": \"" + id + "\", \"name\": \"n\", \"configuration\": {}}, \"apps\": []}",
         std::nullopt},
    };
    for (const auto& [data, phrase] : cases) {
        SCOPED_TRACE(data);
        EXPECT_EQ(FI::appDuziDecodeProblem(data), phrase);
    }
    EXPECT_EQ(FI::codingPathText({}), "the top level");
    EXPECT_EQ(FI::codingPathText({{"profile", {}}, {"groups", {}}, {"", 0}}, std::string("id")), "profile.groups[0].id");
    EXPECT_EQ(FI::codingPathText({{std::string(60, 'k') + "\n", {}}}), std::string(40, 'k'));
}

std::string readFixture(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FileImport, FixtureCorpus)
{
    // The outcome sentence of each app-ring fixture, imported into an empty set.
    const std::map<std::string, std::string> table{
        {"valid-app-ring.json",
         "Added. It is not used by any app yet. You can choose which apps use it. 2 apps listed in the file could not "
         "be offered. Its shortcut and button settings were kept, but only your main ring's shortcuts and buttons are "
         "active."},
        {"app-ring-newer.json", "That file is from a newer " + DuziBrand::name + ". Update " + DuziBrand::name +
                                    ", then try again. Nothing was changed."},
        {"app-ring-no-apps.json",
         "That file is JSON, but not one Vorn made (it starts with \u201Cprofile\u201D, \u201Cversion\u201D). Nothing "
         "was changed."},
        {"app-ring-version-text.json",
         "That app ring cannot be read: \u201Cversion\u201D has the wrong kind of value. Nothing was changed."},
        {"app-ring-invalid.json", "An app ring has a name that is too long. Nothing was changed."},
        {"app-ring-missing-id.json", "That app ring cannot be read: \u201Cprofile.id\u201D is missing. Nothing was changed."},
        {"app-ring-is-setup.json",
         "That file is a whole Vorn setup, not a single app ring. Open it under General, Your setup, Import instead. "
         "Nothing was changed."},
    };
    const auto folder = std::filesystem::path(VORN_SOURCE_DIR) / "tests/fixtures/apprings";
    std::size_t walked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const auto expected = table.find(name);
        ASSERT_NE(expected, table.end());
        const std::string data = readFixture(entry.path());
        DuziAppProfileSet set;
        const auto outcome = FI::importAppDuzi(data, set, "app.vorn.Vorn");
        EXPECT_EQ(outcome.ok() ? outcome->message() : FI::appDuziErrorMessage(outcome.error(), data), expected->second);
        EXPECT_EQ(set.profiles.size(), outcome.ok() ? 1u : 0u);
        ++walked;
    }
    EXPECT_EQ(walked, table.size());
}

} // namespace
} // namespace vorn
