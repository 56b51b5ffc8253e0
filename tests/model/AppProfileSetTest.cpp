// The stored app-ring set: its decode rules and repairs, its lookups, the trigger signature and the
// starting set.

#include "model/DuziAppProfileSet.h"
#include "model/json/DuziAppProfileJson.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "model/json/DuziGeneratedButtonsJson.h"
#include "model/json/DuziHIDSignatureJson.h"
#include "model/json/DuziKeystrokeJson.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

const std::string kProfileA = "00000000-0000-4000-8000-00000000000A";
const std::string kProfileB = "00000000-0000-4000-8000-00000000000B";

std::string profileJson(const std::string& id, const std::string& extra = "")
{
    return "{\"id\": \"" + id + "\", \"name\": \"P\", \"configuration\": {\"groups\": []}" + extra + "}";
}

std::string link(const std::string& bundle, const std::string& profile, const std::string& extra = "")
{
    return "{\"bundleID\": \"" + bundle + "\", \"name\": \"N\", \"profileID\": \"" + profile + "\"" + extra + "}";
}

TEST(AppProfileSet, DecodeRules)
{
    struct Case {
        std::string json;
        std::int64_t version;
        bool enabled;
        DuziAppTargeting targeting = DuziAppTargeting::frontmost;
    };
    const std::vector<Case> cases{
        {"{}", 2, true},
        {"{\"version\": 1, \"isEnabled\": false}", 2, true},
        {"{\"isEnabled\": false}", 2, true},
        {"{\"version\": 2}", 2, true},
        {"{\"version\": 2, \"isEnabled\": false}", 2, false},
        {"{\"version\": 0}", 0, true},
        {"{\"version\": 3}", 3, true},
        {"{\"targeting\": \"sideways\"}", 2, true},
        {"{\"targeting\": 4}", 2, true},
        {"{\"targeting\": \"underPointer\"}", 2, true, DuziAppTargeting::underPointer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto set = fromJson<DuziAppProfileSet>(Json::parse(c.json));
        ASSERT_TRUE(set.ok());
        EXPECT_EQ(set->version, c.version);
        EXPECT_EQ(set->isEnabled, c.enabled);
        EXPECT_EQ(set->targeting, c.targeting);
    }
    for (const std::string bad : {"{\"profiles\": {}}", "{\"isEnabled\": \"yes\", \"version\": 2}",
                                  "{\"disabledApps\": [1]}", "{\"profiles\": [{\"id\": \"x\"}]}"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(fromJson<DuziAppProfileSet>(Json::parse(bad)).ok());
    }
    const auto flags = fromJson<DuziAppProfile>(Json::parse(profileJson(kProfileA)));
    ASSERT_TRUE(flags.ok());
    EXPECT_FALSE(flags->isAutomatic);
    EXPECT_FALSE(flags->isCustomised);
}

TEST(AppProfileSet, StoredDocumentIsRepairedAtLoad)
{
    EXPECT_FALSE(decodeStoredAppProfileSet("{\"version\": 3}"));
    EXPECT_FALSE(decodeStoredAppProfileSet("not json"));
    const std::string document = "{\"version\": 2, \"profiles\": [" + profileJson(kProfileA) + "], \"assignments\": [" +
                                 link("com.a", kProfileB) + "," + link("com.a", kProfileA, ", \"mouseButton\": 4") + "," +
                                 link("com.a", kProfileA) + "," + link("Com.A", kProfileA) + "]}";
    const auto set = decodeStoredAppProfileSet(document);
    ASSERT_TRUE(set);
    ASSERT_EQ(set->assignments.size(), 2u);
    EXPECT_EQ(set->assignments[0].bundleID, "com.a");
    EXPECT_EQ(set->assignments[0].mouseButton, 4) << "the first link of an existing ring survives";
    EXPECT_EQ(set->assignments[1].bundleID, "Com.A") << "letter case makes another app";
}

TEST(AppProfileSet, WritingThenReadingGivesTheSameSet)
{
    DuziAppProfileSet set;
    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.name = "Editor";
    profile.generated = DuziGeneratedButtons{2, 1, "s", std::vector<std::int64_t>{8, 4}, 12, 9, false,
                                             std::vector<DuziFallbackSeat>{{0, 3, "Save", DuziKeystroke{1, 0x100000}}}};
    set.profiles.push_back(profile);
    set.assignments.push_back({"com.e", "E", std::nullopt, profile.id, 0, DuziHIDSignature{1, 9, "Mouse"}});
    set.disabledApps = {"com.off"};
    const auto again = decodeStoredAppProfileSet(*dumpJson(toJson(set)));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, set);

    // Menus still owed are kept; a record that owes none is written as a program without that mark
    // wrote it, and such a record reads back as owing none.
    EXPECT_FALSE(toJson(*profile.generated).contains("menusPending"));
    set.profiles[0].generated->menusPending = true;
    const auto owed = decodeStoredAppProfileSet(*dumpJson(toJson(set)));
    ASSERT_TRUE(owed);
    EXPECT_EQ(*owed, set);
}

TEST(AppProfileSet, ButtonsAndTriggerSignature)
{
    const Uuid id = *Uuid::parse(kProfileA);
    DuziAppProfileSet set;
    set.assignments = {{"com.zero", "Z", std::nullopt, id, 0, std::nullopt},
                       {"com.big", "B", std::nullopt, id, 32, std::nullopt},
                       {"com.four", "F", std::nullopt, id, 4, std::nullopt},
                       {"com.hid", "H", std::nullopt, id, 32, DuziHIDSignature{12, 205, "Mouse"}}};
    set.disabledApps = {"com.off"};
    const auto buttons = set.assignmentsWithMouseButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0], (DuziAppProfileSet::ButtonAssignment{"com.four", 4, std::nullopt}));
    EXPECT_EQ(buttons[1].mouseButton, std::nullopt);
    EXPECT_EQ(DuziAppProfileSet::triggerSignature(false, set.assignments, set.disabledApps),
              (std::vector<std::string>{"com.zero|0|-|" + kProfileA, "com.big|32|-|" + kProfileA,
                                        "com.four|4|-|" + kProfileA, "com.hid|32|12:205|" + kProfileA, "com.off",
                                        "off"}));
}

TEST(AppProfileSet, StartingSet)
{
    EXPECT_FALSE(DuziAppProfileSet::startingSet(std::nullopt, true, true));
    EXPECT_FALSE(DuziAppProfileSet::startingSet(std::string("{}"), true, false));
    EXPECT_FALSE(DuziAppProfileSet::startingSet(std::nullopt, false, false));
    const auto upgrading = DuziAppProfileSet::startingSet(std::nullopt, true, false);
    ASSERT_TRUE(upgrading);
    EXPECT_FALSE(upgrading->isEnabled);
    EXPECT_EQ(upgrading->version, 2);
}

TEST(AppProfileSet, Lookups)
{
    DuziAppProfileSet set;
    DuziAppProfile a;
    a.id = Uuid::random();
    set.profiles.push_back(a);
    set.assignments = {{"com.a", "A", std::nullopt, a.id, std::nullopt, std::nullopt},
                       {"com.gone", "G", std::nullopt, Uuid::random(), std::nullopt, std::nullopt}};
    EXPECT_EQ(set.profileForApp(std::string("com.a")), &set.profiles[0]);
    EXPECT_EQ(set.profileForApp(std::string("com.gone")), nullptr);
    EXPECT_EQ(set.profileForApp(std::nullopt), nullptr);
    EXPECT_EQ(set.assignmentsOfProfile(a.id).size(), 1u);
}

} // namespace
} // namespace vorn
