// Writing one app ring to a file and adding it back: the round trip, the written form, the order of
// refusals, the limit of 200 app rings and the names the added ring gets.

#include "AppRingTestSupport.h"
#include "apprings/DuziAppRingFile.h"
#include "apprings/DuziAppRingNames.h"
#include "base/Json.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::linkTo;
using testing::simpleAppRing;
using ImportError = DuziAppProfileSet::ImportError;

// Keeps the source set, the exported profile and the written text side by side, so a test can
// compare an import with what went in. The profile is a copy of the one in the set, so a change to
// one does not reach the other.
struct Exported {
    DuziAppProfileSet set;
    DuziAppProfile profile;
    std::string data;
};

Exported exportedRing()
{
    Exported e;
    e.profile = simpleAppRing("Editor ring");
    // This flag and the next two values, the generated record and the smart ledger, must all be
    // gone after an import. They are set here so that the later checks for false and absent cannot
    // pass just because nothing was ever there.
    e.profile.isAutomatic = true;
    e.profile.isCustomised = true;
    e.profile.generated = DuziGeneratedButtons{2, 1, "one", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    e.profile.smart = DuziSmartLedger{{"k"}, {}, std::nullopt, std::nullopt};
    // The run slot starts out reviewed, which gives the import something to take back.
    e.profile.configuration.groups[0].layers[0].slots[1] = testing::runSlot(true);
    e.set.profiles.push_back(e.profile);
    DuziAppAssignment app = linkTo(e.profile, "com.example.editor", "Editor");
    app.mouseButton = 4;
    app.hidButton = DuziHIDSignature{12, 205, "Mouse"};
    app.path = "/usr/bin/editor";
    e.set.assignments.push_back(app);
    // Dereferenced without a check, so the profile has to be in the set by now: exportData gives
    // nothing for an id it cannot find there.
    e.data = *exportData(e.set, e.profile.id);
    return e;
}

TEST(AppRingFile, ExportThenImportAddsTheSameRingUnderANewIdentity)
{
    Exported e = exportedRing();
    DuziAppProfileSet target;
    const auto imported = importShared(target, e.data);
    ASSERT_TRUE(imported.ok());
    ASSERT_EQ(target.profiles.size(), 1u);
    const DuziAppProfile& added = target.profiles[0];
    EXPECT_NE(added.id, e.profile.id);
    EXPECT_EQ(imported->profileID, added.id);
    EXPECT_EQ(added.name, "Editor ring");
    EXPECT_FALSE(added.isAutomatic);
    EXPECT_FALSE(added.isCustomised);
    EXPECT_FALSE(added.generated);
    EXPECT_FALSE(added.smart);
    // The expectation is the source configuration with one field changed, so whatever else the
    // import alters in the rings makes the comparison fail.
    DuziConfiguration expected = e.profile.configuration;
    expected.groups[0].layers[0].slots[1].run->reviewed = false;
    EXPECT_EQ(added.configuration, expected) << "same rings, run slots not reviewed";
    ASSERT_EQ(imported->apps.size(), 1u);
    EXPECT_EQ(imported->apps[0].path, "/usr/bin/editor");
    EXPECT_FALSE(imported->apps[0].mouseButton) << "buttons are not exported";
    EXPECT_FALSE(imported->apps[0].hidButton);
    EXPECT_TRUE(target.assignments.empty()) << "no app is given the ring by the import";
}

TEST(AppRingFile, WrittenFormIsSortedAndIndented)
{
    const Exported e = exportedRing();
    const auto json = parseJson(e.data);
    ASSERT_TRUE(json.ok());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json->items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"apps", "profile", "version"}));
    EXPECT_EQ((*json)["version"], 2);
    EXPECT_FALSE((*json)["apps"][0].contains("mouseButton"));
    EXPECT_NE(e.data.find("\n  \"apps\""), std::string::npos);
    // An id that belongs to no profile in the set yields no data instead of an empty file.
    EXPECT_FALSE(exportData(e.set, Uuid::random()));

    DuziAppProfileSet unused;
    unused.profiles.push_back(simpleAppRing("Alone"));
    const auto alone = parseJson(*exportData(unused, unused.profiles[0].id));
    EXPECT_TRUE((*alone)["apps"].empty());
}

TEST(AppRingFile, RefusalsComeInOrderAndChangeNothing)
{
    const Exported e = exportedRing();
    // Each refused file has further reasons to be refused, and the error that comes back shows
    // which check ran first. This one is too new, has a 201-character name and goes into a full
    // set: the version wins. The next has the long name and the full set: the name wins. The
    // unchanged file is stopped by the limit alone.
    Json newerAndInvalid = *parseJson(e.data);
    newerAndInvalid["version"] = 3;
    newerAndInvalid["profile"]["name"] = std::string(201, 'n');
    Json invalid = *parseJson(e.data);
    invalid["profile"]["name"] = std::string(201, 'n');
    Json noApps = *parseJson(e.data);
    noApps.erase("apps");
    Json versionOne = *parseJson(e.data);
    // Only a version above the current 2 is refused here. There is no lower bound at 1, as even a
    // negative number is read as an older file.
    versionOne["version"] = -4;

    DuziAppProfileSet full;
    for (int i = 0; i < 200; ++i) full.profiles.push_back(simpleAppRing("R" + std::to_string(i)));
    // A whole copy, because the refusals must leave every profile and assignment as it was, not
    // just the count.
    const DuziAppProfileSet before = full;

    EXPECT_EQ(importShared(full, *dumpJson(newerAndInvalid)).error(), ImportError::newerThanThisVersion());
    EXPECT_EQ(importShared(full, *dumpJson(invalid)).error(), ImportError::invalid("An app ring has a name that is too long."));
    EXPECT_EQ(importShared(full, *dumpJson(noApps)).error(), ImportError::unreadable());
    EXPECT_EQ(importShared(full, "{").error(), ImportError::unreadable());
    EXPECT_EQ(importShared(full, e.data).error(), ImportError::tooMany());
    EXPECT_EQ(full, before);

    // Leaves 199 rings, so the import makes exactly 200. The limit itself is allowed, and only a
    // ring beyond it is refused.
    full.profiles.pop_back();
    EXPECT_TRUE(importShared(full, *dumpJson(versionOne)).ok()) << "older versions read";
    EXPECT_EQ(full.profiles.size(), 200u);
}

TEST(AppRingFile, EmptyAppListImports)
{
    Json file = *parseJson(exportedRing().data);
    // An empty list is valid, while a file without the key is unreadable.
    file["apps"] = Json::array();
    DuziAppProfileSet set;
    const auto imported = importShared(set, *dumpJson(file));
    ASSERT_TRUE(imported.ok());
    EXPECT_TRUE(imported->apps.empty());
}

TEST(AppRingFile, NamesAreUniqueAndStayImportable)
{
    Exported e = exportedRing();
    // The set already holds the original, so even the first import meets a taken name: "Editor
    // ring" leads to "Editor ring 2", then to "Editor ring 3".
    DuziAppProfileSet set = e.set;
    ASSERT_TRUE(importShared(set, e.data).ok());
    ASSERT_TRUE(importShared(set, e.data).ok());
    EXPECT_EQ(set.profiles[1].name, "Editor ring 2");
    EXPECT_EQ(set.profiles[2].name, "Editor ring 3");
    EXPECT_NE(set.profiles[1].id, e.profile.id);

    // A name at the limit gets its number within the limit, so the copy exports and imports again.
    DuziAppProfileSet longNames;
    longNames.profiles.push_back(simpleAppRing(std::string(200, 'n')));
    const std::string data = *exportData(longNames, longNames.profiles[0].id);
    ASSERT_TRUE(importShared(longNames, data).ok());
    const std::string& copy = longNames.profiles[1].name;
    // The suffix " 2" takes two characters, so the base is cut to 198 and the result is again 200
    // long. Appending without the cut would give 202, which the import refuses as too long.
    EXPECT_EQ(copy, std::string(198, 'n') + " 2");
    DuziAppProfileSet elsewhere;
    EXPECT_TRUE(importShared(elsewhere, *exportData(longNames, longNames.profiles[1].id)).ok());
}

TEST(AppRingNames, UniqueNameRules)
{
    DuziAppProfileSet set;
    // Trimming leaves nothing here, and an empty name is replaced by the default.
    EXPECT_EQ(uniqueName(set, "  \n "), "App ring");
    EXPECT_EQ(uniqueName(set, "  Mail \t"), "Mail");
    set.profiles.push_back(simpleAppRing("mail"));
    set.profiles.push_back(simpleAppRing("Mail 2"));
    // Names are compared without regard to case: "mail" blocks "MAIL" and "Mail 2" blocks "MAIL
    // 2", so 3 is the first free number. The spelling that was asked for is kept.
    EXPECT_EQ(uniqueName(set, "MAIL"), "MAIL 3");
    EXPECT_EQ(uniqueName(set, std::string(300, 'x')), std::string(200, 'x'));
    EXPECT_EQ(cappedAppRingName(std::string(300, 'y')).size(), 200u);
}

TEST(AppRingFile, ProposedFileNameIsSafe)
{
    EXPECT_EQ(proposedAppRingFileName(simpleAppRing("Mail")), "Mail app ring.json");
    // A slash would split the proposal into a folder and a file, so it becomes a hyphen.
    EXPECT_EQ(proposedAppRingFileName(simpleAppRing("a/b")), "a-b app ring.json");
}

} // namespace
} // namespace vorn
