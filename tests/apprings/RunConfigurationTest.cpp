// The configuration an app ring opens with, storing an edited one back, and the small set edits.

#include "AppRingTestSupport.h"
#include "apprings/DuziAppRingSetEdits.h"
#include "apprings/DuziRunConfiguration.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::linkTo;
using testing::simpleAppRing;
using testing::simpleRing;

DuziAppearance appearanceFor(DuziThemeKind design) { return DuziAppearance::standard(design); }

TEST(RunConfiguration, SettingsComeFromTheMainConfigurationAndLooksByPosition)
{
    DuziConfiguration main;
    main.groups.push_back(simpleRing("Main"));
    main.groups[0].appearanceOverride = appearanceFor(DuziThemeKind::halo);
    main.scale = 1.7;
    main.placement = DuziPlacement::center;
    DuziConfiguration app;
    for (int i = 0; i < 3; ++i) app.groups.push_back(simpleRing("A" + std::to_string(i)));
    app.groups[1].appearanceOverride = appearanceFor(DuziThemeKind::dial);
    app.scale = 0.9;
    const DuziConfiguration run = runConfiguration(app, main);
    EXPECT_EQ(run.scale, 1.7);
    EXPECT_EQ(run.placement, DuziPlacement::center);
    ASSERT_EQ(run.groups.size(), 3u);
    for (const auto& ring : run.groups) EXPECT_EQ(ring.appearanceOverride, appearanceFor(DuziThemeKind::halo));
    EXPECT_EQ(run.groups[2].name, "A2");
}

TEST(RunConfiguration, SharedIdentitiesMatchByIdentity)
{
    DuziConfiguration main;
    for (auto design : {DuziThemeKind::halo, DuziThemeKind::dial, DuziThemeKind::chrome}) {
        main.groups.push_back(simpleRing("M"));
        main.groups.back().appearanceOverride = appearanceFor(design);
    }
    main.groups[2].appearanceOverride.reset();
    DuziConfiguration app;
    app.groups = {main.groups[1], simpleRing("New"), main.groups[2], simpleRing("Far"), simpleRing("Farther")};
    app.groups[2].appearanceOverride = appearanceFor(DuziThemeKind::console);
    EXPECT_TRUE(sharesDuziIDs(app, main));
    const DuziConfiguration run = runConfiguration(app, main);
    EXPECT_EQ(run.groups[0].appearanceOverride, appearanceFor(DuziThemeKind::dial));
    EXPECT_EQ(run.groups[1].appearanceOverride, appearanceFor(DuziThemeKind::dial)) << "no match: the main ring at its position";
    EXPECT_FALSE(run.groups[2].appearanceOverride) << "its own override is not used";
    EXPECT_FALSE(run.groups[4].appearanceOverride) << "past the end: the last main ring";

    DuziConfiguration noMain;
    EXPECT_EQ(runConfiguration(app, noMain).groups, app.groups);
}

TEST(RunConfiguration, StoringAnEditedConfiguration)
{
    DuziConfiguration main;
    main.groups.push_back(simpleRing("Main"));
    DuziAppProfileSet set;
    set.profiles.push_back(simpleAppRing("Editor"));
    const Uuid id = set.profiles[0].id;
    const DuziConfiguration opened = runConfiguration(set.profiles[0].configuration, main);
    EXPECT_EQ(storeEditedConfiguration(set, opened, id, main), set) << "nothing was edited";
    EXPECT_EQ(storeEditedConfiguration(set, opened, Uuid::random(), main), set);

    DuziConfiguration edited = opened;
    edited.groups[0].name = "Renamed";
    const DuziAppProfileSet stored = storeEditedConfiguration(set, edited, id, main);
    EXPECT_EQ(stored.profiles[0].configuration, edited);
    EXPECT_TRUE(stored.profiles[0].isCustomised);
}

TEST(RunConfiguration, LayoutOfTheFirstRing)
{
    DuziConfiguration configuration;
    EXPECT_EQ(duziLayout(configuration), std::vector<std::int64_t>{8});
    configuration.groups.push_back(simpleRing("R", 6));
    configuration.groups[0].layers.push_back(DuziLayer::empty(12));
    EXPECT_EQ(duziLayout(configuration), (std::vector<std::int64_t>{6, 12}));
}

TEST(AppRingSetEdits, SwitchingAppsAndTheirButtons)
{
    DuziAppProfileSet set;
    setAppEnabled(set, false, "com.a");
    setAppEnabled(set, false, "com.b");
    setAppEnabled(set, false, "com.a");
    EXPECT_EQ(set.disabledApps, (std::vector<std::string>{"com.b", "com.a"}));
    setAppEnabled(set, true, "com.b");
    setAppEnabled(set, false, "");
    EXPECT_EQ(set.disabledApps, std::vector<std::string>{"com.a"});

    DuziAppProfile ring = simpleAppRing("R");
    set.profiles.push_back(ring);
    set.assignments = {linkTo(ring, "com.a"), linkTo(ring, "com.b")};
    const DuziHIDSignature button{9, 4, "Mouse"};
    EXPECT_FALSE(setAppButtons(set, "com.none", 4, std::nullopt));
    EXPECT_TRUE(setAppButtons(set, "com.a", 4, button));
    EXPECT_TRUE(setAppButtons(set, "com.b", 4, std::nullopt));
    EXPECT_FALSE(set.assignments[0].mouseButton) << "the button moved to the other app";
    EXPECT_EQ(set.assignments[0].hidButton, button);
    EXPECT_EQ(set.assignments[1].mouseButton, 4);
    EXPECT_TRUE(containsAssignment("com.a", set.assignments));
    EXPECT_FALSE(containsAssignment("COM.A", set.assignments));
}

TEST(AppRingSetEdits, EmptyLayersOfFirstRingsAreDropped)
{
    DuziGroup ring = simpleRing("R", 4);
    ring.layers.push_back(DuziLayer::empty(4));
    ring.layers.push_back(DuziLayer::empty(4));
    EXPECT_EQ(droppingEmptyLayers(ring), ring) << "all empty: unchanged";
    ring.layers[0].slots[0].kind = DuziActionKind::link;
    ring.layers[2].slots[1].kind = DuziActionKind::link;
    const DuziGroup dropped = droppingEmptyLayers(ring);
    ASSERT_EQ(dropped.layers.size(), 2u);
    EXPECT_EQ(dropped.layers[1], ring.layers[2]);

    DuziAppProfileSet set;
    DuziAppProfile profile = simpleAppRing("P");
    profile.configuration.groups = {ring, ring};
    set.profiles.push_back(profile);
    set.profiles.push_back(simpleAppRing("Q"));
    set.profiles.back().configuration.groups.clear();
    compactRings(set);
    EXPECT_EQ(set.profiles[0].configuration.groups[0].layers.size(), 2u);
    EXPECT_EQ(set.profiles[0].configuration.groups[1].layers.size(), 3u) << "only the first ring";
}

} // namespace
} // namespace vorn
