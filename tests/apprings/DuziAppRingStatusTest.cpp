// Whether an app's own ring opens for a triggered main ring, in the order of the tests, with the
// reason words the log writes.

#include <gtest/gtest.h>

#include "apprings/DuziAppRingStatus.h"
#include "model/DuziConfigurationCheck.h"
#include "model/DuziLayer.h"

namespace vorn {
namespace {

DuziGroup plainRing(const Uuid& id)
{
    DuziGroup ring;
    ring.id = id;
    ring.name = "Ring";
    ring.layers.push_back(DuziLayer::empty(8));
    return ring;
}

DuziAppProfile profileWith(std::vector<DuziGroup> rings)
{
    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.name = "Mail ring";
    profile.configuration.groups = std::move(rings);
    return profile;
}

TEST(DuziAppRingStatus, TheFirstTestThatAppliesDecides)
{
    DuziConfiguration main;
    main.groups = {plainRing(Uuid::random())};
    const auto& wanted = main.groups[0];

    auto ready = profileWith({plainRing(wanted.id)});
    auto empty = profileWith({});
    auto broken = profileWith({plainRing(wanted.id)});
    broken.configuration.groups[0].layers[0] = DuziLayer::empty(1);

    DuziAppProfileSet set;
    set.profiles = {ready, empty, broken};
    set.assignments = {{"org.ready", "Ready", {}, ready.id, {}, {}},   {"org.empty", "Empty", {}, empty.id, {}, {}},
                       {"org.broken", "Broken", {}, broken.id, {}, {}}, {"org.gone", "Gone", {}, Uuid::random(), {}, {}},
                       {"org.off", "Off", {}, ready.id, {}, {}}};
    set.disabledApps = {"org.off"};
    auto off = set;
    off.isEnabled = false;

    const std::string brokenCode =
        validationIssue(broken.configuration, false).value_or("unclassified"); // the run configuration fails alike
    struct Case {
        const char* name;
        const DuziAppProfileSet* set;
        std::optional<std::string> app;
        DuziAppDuziStatus::Kind kind;
        std::string outcome;
    };
    using K = DuziAppDuziStatus::Kind;
    const std::vector<Case> cases = {
        {"no app, also with app rings off", &off, std::nullopt, K::noApp, "no-app"},
        {"app rings off", &off, "org.ready", K::appRingsOff, "app-rings-off"},
        {"switched off although assigned", &set, "org.off", K::appSwitchedOff, "app-switched-off"},
        {"no assignment", &set, "org.other", K::noAssignment, "no-assignment"},
        {"letter case counts", &set, "org.Ready", K::noAssignment, "no-assignment"},
        {"assignment naming a deleted ring", &set, "org.gone", K::profileMissing, "profile-missing"},
        {"an app ring without rings", &set, "org.empty", K::profileEmpty, "profile-empty"},
        {"an app ring failing the checks", &set, "org.broken", K::invalid, "duzi-invalid:" + brokenCode},
        {"ready", &set, "org.ready", K::ready, "ready"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto status = appDuziStatus(*c.set, c.app, wanted, main);
        EXPECT_EQ(status.kind, c.kind);
        EXPECT_EQ(openOutcome(*c.set, c.app, wanted, main), c.outcome);
        EXPECT_EQ(appDuziStatusForOpen(*c.set, c.app, wanted, main).has_value(), c.kind == K::ready);
        if (c.kind == K::invalid) {
            EXPECT_EQ(status.why, validationMessage(broken.configuration, false).value_or(""));
        }
    }
    EXPECT_NE(brokenCode, "unclassified");

    // Ready opens the app's ring with the main settings and an explicit look.
    main.scale = 0.8;
    const auto opens = appDuziStatusForOpen(set, std::string("org.ready"), wanted, main);
    ASSERT_TRUE(opens);
    EXPECT_EQ(opens->first.id, wanted.id);
    EXPECT_EQ(opens->second.scale, 0.8);
    EXPECT_EQ(opens->first.appearanceOverride, main.appearance);
}

} // namespace
} // namespace vorn
