// The stored app-ring set: the starting set of an upgrading user, the forms a store may hold the
// document in, what cannot be read kept aside (and never written over when it could not be), the
// repairs that make it due for saving, and the removal of both keys.
#include "AppRingTestSupport.h"
#include "apprings/DuziStoredAppRingSet.h"
#include "base/Json.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "platform/fake/MemoryDefaults.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorn {
namespace {

DuziAppProfileSet oneAppRing()
{
    DuziAppProfileSet set;
    DuziAppProfile profile = testing::simpleAppRing("Editor ring");
    set.assignments.push_back(testing::linkTo(profile, "org.editor", "Editor"));
    set.profiles.push_back(std::move(profile));
    return set;
}

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(DuziStoredAppRingSet, TheStartingSetIsWrittenOnlyForAnUpgradingUser)
{
    struct Case {
        const char* name;
        bool configurationStored;
        bool decided;
        bool setStored;
        bool startingSetWritten;
    };
    const std::vector<Case> cases{
        {"upgrading user", true, false, false, true},
        {"first start", false, false, false, false},
        {"already decided", true, true, false, false},
        {"a set is stored", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDefaults defaults;
        if (c.decided) ASSERT_TRUE(defaults.setBool(DuziStoredAppRingSet::decidedKey, true));
        if (c.setStored) ASSERT_TRUE(defaults.setDocument("appProfiles", toJson(oneAppRing())));
        DuziStoredAppRingSet stored(defaults);
        const auto loaded = stored.load(c.configurationStored);
        EXPECT_TRUE(defaults.flag(DuziStoredAppRingSet::decidedKey));
        EXPECT_FALSE(loaded.changed);
        EXPECT_FALSE(loaded.problem);
        if (c.startingSetWritten) {
            EXPECT_FALSE(loaded.set.isEnabled);
            EXPECT_EQ(fromJson<DuziAppProfileSet>(defaults.rawValue("appProfiles").value()).value(), loaded.set);
        } else if (c.setStored) {
            EXPECT_EQ(loaded.set.profiles.size(), 1u);
        } else {
            EXPECT_EQ(loaded.set, DuziAppProfileSet::defaultSet());
            EXPECT_FALSE(defaults.contains("appProfiles"));
        }
        // A second load never writes the starting set again.
        ASSERT_TRUE(defaults.remove("appProfiles"));
        EXPECT_EQ(stored.load(c.configurationStored).set, DuziAppProfileSet::defaultSet());
        EXPECT_FALSE(defaults.contains("appProfiles"));
    }
}

TEST(DuziStoredAppRingSet, EveryStoredFormReadsAndWhatDoesNotIsKeptAside)
{
    const DuziAppProfileSet set = oneAppRing();
    const std::string text = dumpJson(toJson(set)).value();
    Json newer = toJson(set);
    newer["version"] = 3;
    Json wrongType = toJson(set);
    wrongType["isEnabled"] = "yes";
    struct Case {
        const char* name;
        Json stored;
        bool reads;
    };
    const std::vector<Case> cases{
        {"the document", toJson(set), true},
        {"its text", Json(text), true},
        {"its text as data", Defaults::encodeData(bytesOf(text)), true},
        {"a newer version", newer, false},
        {"a value of the wrong type", wrongType, false},
        {"text that is not JSON", Json("{\"version\": 2, "), false},
        {"a number", Json(42), false},
        {"data that is not JSON", Defaults::encodeData(bytesOf("\xff\xfe")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDefaults defaults;
        ASSERT_TRUE(defaults.setBool(DuziStoredAppRingSet::decidedKey, true));
        ASSERT_TRUE(defaults.setRawValue("appProfiles", c.stored));
        DuziStoredAppRingSet stored(defaults);
        const auto loaded = stored.load(true);
        if (c.reads) {
            EXPECT_EQ(loaded.set, set);
            EXPECT_FALSE(loaded.problem);
            EXPECT_FALSE(defaults.contains("appProfiles.unreadable"));
        } else {
            EXPECT_EQ(loaded.set, DuziAppProfileSet::defaultSet());
            EXPECT_TRUE(loaded.problem);
            EXPECT_EQ(defaults.rawValue("appProfiles.unreadable"), c.stored);
            EXPECT_EQ(defaults.rawValue("appProfiles"), c.stored); // until the next save
            EXPECT_FALSE(loaded.changed);
        }
    }
}

TEST(DuziStoredAppRingSet, UnreadableDataThatCouldNotBeSetAsideIsNeverWrittenOver)
{
    MemoryDefaults defaults;
    ASSERT_TRUE(defaults.setBool(DuziStoredAppRingSet::decidedKey, true));
    ASSERT_TRUE(defaults.setRawValue("appProfiles", Json("not a set")));
    defaults.setWritesFail(true, "disk full");
    DuziStoredAppRingSet stored(defaults);
    const auto loaded = stored.load(true);
    ASSERT_TRUE(loaded.problem);
    EXPECT_NE(loaded.problem->find("could not be copied aside"), std::string::npos);
    defaults.setWritesFail(false);
    EXPECT_FALSE(stored.save(oneAppRing()));
    EXPECT_NE(stored.lastError().find("not written over"), std::string::npos);
    EXPECT_EQ(defaults.rawValue("appProfiles"), Json("not a set"));
    // Removing the app rings is the user's own choice; afterwards saving works again.
    EXPECT_TRUE(stored.removeStored());
    EXPECT_TRUE(stored.save(oneAppRing()));
}

TEST(DuziStoredAppRingSet, FirstRingsAreCompactedAtLoadAndTheSetIsDueForSaving)
{
    DuziAppProfileSet set = oneAppRing();
    DuziLayer& used = set.profiles[0].configuration.groups[0].layers[0];
    used.slots[0] = testing::runSlot(true);
    set.profiles[0].configuration.groups[0].layers.push_back(DuziLayer::empty(6));
    MemoryDefaults defaults;
    ASSERT_TRUE(defaults.setBool(DuziStoredAppRingSet::decidedKey, true));
    ASSERT_TRUE(defaults.setDocument("appProfiles", toJson(set)));
    DuziStoredAppRingSet stored(defaults);
    const auto loaded = stored.load(true);
    EXPECT_TRUE(loaded.changed);
    EXPECT_EQ(loaded.set.profiles[0].configuration.groups[0].layers.size(), 1u);
}

TEST(DuziStoredAppRingSet, SavingWritesTheSetAndRemovingTakesBothKeys)
{
    MemoryDefaults defaults;
    DuziStoredAppRingSet stored(defaults);
    const DuziAppProfileSet set = oneAppRing();
    ASSERT_TRUE(stored.save(set));
    const Json written = defaults.rawValue("appProfiles").value();
    EXPECT_EQ(fromJson<DuziAppProfileSet>(written).value(), set);
    ASSERT_TRUE(defaults.setString("appProfiles.unreadable", "old"));
    defaults.setWritesFail(true, "read-only");
    EXPECT_FALSE(stored.save(DuziAppProfileSet::defaultSet()));
    EXPECT_EQ(stored.lastError(), "read-only");
    EXPECT_FALSE(stored.removeStored());
    defaults.setWritesFail(false);
    EXPECT_TRUE(stored.removeStored());
    EXPECT_FALSE(defaults.contains("appProfiles"));
    EXPECT_FALSE(defaults.contains("appProfiles.unreadable"));
}

} // namespace
} // namespace vorn
