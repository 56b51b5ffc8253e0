// The stored app rings at load: an automatic ring planned for an older layout of the first main ring
// is planned again for the current one, and its first ring loses the layers left empty, before the
// set is handed to the controller, which then saves it.

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "actions/DuziApprovals.h"
#include "apprings/DuziAutomaticAppRings.h"
#include "apprings/DuziRunConfiguration.h"
#include "diagnostics/DuziLogFile.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "platform/fake/MemoryDefaults.h"
#include "program/AppRingSetWiring.h"

namespace vorn {
namespace {

DuziConfiguration withFirstRing(std::vector<std::size_t> layout)
{
    DuziConfiguration main;
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = "Main";
    for (auto seats : layout) ring.layers.push_back(DuziLayer::empty(seats));
    main.groups = {ring};
    return main;
}

TEST(AppRingSetWiring, StaleAutomaticRingsArePlannedAgainAtLoadAndWhenTheLayoutChanges)
{
    test::TempFolder folder;
    MemoryDefaults defaults;
    DuziApprovals approvals{std::make_shared<DuziMemoryApprovalStore>()};
    DuziLogFile logFile{folder.path(), "/home/test"};
    AppRingSetWiring wiring(defaults, approvals, logFile, "/home/test",
                            [](const std::string&) { return std::vector<std::string>{"Office"}; });

    DuziConfiguration earlier = withFirstRing({8});
    DuziAppProfileSet stored;
    ASSERT_TRUE(ensureAppDuzi(stored, {"org.example.Writer", "Writer", std::nullopt, std::string("vorn")}, earlier,
                              [] { return std::vector<DuziDiscoveredCommand>{}; }));
    // An empty second layer, as a hand edit might have left it.
    stored.profiles[0].configuration.groups[0].layers.push_back(DuziLayer::empty(4));
    ASSERT_TRUE(defaults.setDocument("appProfiles", toJson(stored)));

    const DuziConfiguration live = withFirstRing({12});
    const auto loaded = wiring.loadStored(true, live);
    EXPECT_TRUE(loaded.changed);
    ASSERT_EQ(loaded.set.profiles.size(), 1u);
    const DuziAppProfile& profile = loaded.set.profiles[0];
    EXPECT_EQ(profile.generated->layout, (std::vector<std::int64_t>{12}));
    EXPECT_EQ(profile.generated->usedMenus, std::optional<bool>(false));
    EXPECT_EQ(profile.configuration.groups[0].layers.size(), 1u) << "planned for one layer, nothing empty is kept";

    DuziAppProfileSet set = loaded.set;
    set.profiles[0].generated->usedMenus = true; // the menus were read at an opening since
    EXPECT_FALSE(wiring.regenerateStaleRings(set, live));
    EXPECT_TRUE(wiring.regenerateStaleRings(set, withFirstRing({8, 8})));
    EXPECT_EQ(set.profiles[0].generated->layout, (std::vector<std::int64_t>{8, 8}));
}

} // namespace
} // namespace vorn
