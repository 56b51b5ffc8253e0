#include "apprings/DuziAppRingSetEdits.h"

#include "AppRingTestSupport.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::linkTo;
using testing::simpleAppRing;

DuziHIDSignature device(std::int64_t usage, std::string name = "Pad")
{
    return DuziHIDSignature{9, usage, std::move(name)};
}

struct ThreeApps {
    DuziAppProfileSet set;
    DuziAppProfile editor = simpleAppRing("Editor");
    DuziAppProfile viewer = simpleAppRing("Viewer");
    ThreeApps()
    {
        set.profiles = {editor, viewer};
        set.assignments = {linkTo(editor, "org.editor"), linkTo(viewer, "org.viewer"), linkTo(viewer, "org.other")};
    }
};

TEST(DuziAppRingSetEdits, AssignReplacesInPlaceKeepingButtonsAndRefusesMissingRings)
{
    ThreeApps apps;
    apps.set.assignments[0].mouseButton = 4;
    apps.set.assignments[0].hidButton = device(5);

    EXPECT_TRUE(assign(apps.set, "org.editor", "Editor 2", std::string("/apps/editor.desktop"), apps.viewer.id));
    ASSERT_EQ(apps.set.assignments.size(), 3u);
    const DuziAppAssignment& moved = apps.set.assignments[0];
    EXPECT_EQ(moved.name, "Editor 2");
    EXPECT_EQ(moved.profileID, apps.viewer.id);
    EXPECT_EQ(moved.path, std::optional<std::string>("/apps/editor.desktop"));
    EXPECT_EQ(moved.mouseButton, std::optional<std::int64_t>(4));
    EXPECT_EQ(moved.hidButton, device(5));

    EXPECT_TRUE(assign(apps.set, "org.new", "New", std::nullopt, apps.editor.id));
    EXPECT_EQ(apps.set.assignments.back().bundleID, "org.new");

    const DuziAppProfileSet before = apps.set;
    EXPECT_FALSE(assign(apps.set, "org.editor", "X", std::nullopt, Uuid::random()));
    EXPECT_FALSE(assign(apps.set, "", "X", std::nullopt, apps.editor.id));
    EXPECT_EQ(apps.set, before);
}

TEST(DuziAppRingSetEdits, ButtonsMoveBetweenAppsAndClaimsGoToTheFirstHolder)
{
    ThreeApps apps;
    ASSERT_TRUE(setAppButtons(apps.set, "org.editor", 4, device(5)));
    ASSERT_TRUE(setAppButtons(apps.set, "org.viewer", 4, std::nullopt));
    EXPECT_EQ(apps.set.assignments[0].mouseButton, std::nullopt) << "button 4 moved to the viewer";
    EXPECT_EQ(apps.set.assignments[0].hidButton, device(5)) << "only the given kind is released";
    EXPECT_EQ(apps.set.assignments[1].mouseButton, std::optional<std::int64_t>(4));
    EXPECT_FALSE(setAppButtons(apps.set, "org.nobody", 6, std::nullopt));

    // Stored sets may hold what the edits never make: button 0, 32, a button twice.
    apps.set.assignments[0].mouseButton = 0;
    apps.set.assignments[2].mouseButton = 4;  // the viewer holds 4 first
    apps.set.assignments[2].hidButton = device(5); // the editor holds this device button first
    using Claim = DuziAppProfileSet::ButtonAssignment;
    EXPECT_EQ(buttonClaims(apps.set), (std::vector<Claim>{{"org.editor", std::nullopt, device(5)}, {"org.viewer", 4, std::nullopt}}));

    apps.set.assignments[1].mouseButton = 32;
    EXPECT_EQ(buttonClaims(apps.set),
              (std::vector<Claim>{{"org.editor", std::nullopt, device(5)}, {"org.other", 4, std::nullopt}}));

    setAppEnabled(apps.set, false, "org.editor");
    EXPECT_EQ(buttonClaims(apps.set), (std::vector<Claim>{{"org.other", 4, device(5)}}))
        << "a switched-off app frees its buttons for the next holder";
    apps.set.profiles.erase(apps.set.profiles.begin() + 1);
    EXPECT_TRUE(buttonClaims(apps.set).empty()) << "apps whose ring is missing claim nothing";
    setAppEnabled(apps.set, true, "org.editor");
    apps.set.isEnabled = false;
    EXPECT_TRUE(buttonClaims(apps.set).empty());
}

TEST(DuziAppRingSetEdits, RenameFollowsTheFirstRingOnlyWhenItCarriedTheName)
{
    ThreeApps apps;
    apps.set.profiles[0].configuration.groups[0].name = "Editor";
    apps.set.profiles[1].configuration.groups[0].name = "Something else";

    renameProfile(apps.set, apps.editor.id, "  Writer \n");
    renameProfile(apps.set, apps.viewer.id, "Pictures");
    EXPECT_EQ(apps.set.profiles[0].name, "Writer");
    EXPECT_EQ(apps.set.profiles[0].configuration.groups[0].name, "Writer");
    EXPECT_TRUE(apps.set.profiles[0].isCustomised);
    EXPECT_EQ(apps.set.profiles[1].configuration.groups[0].name, "Something else");

    const DuziAppProfileSet before = apps.set;
    renameProfile(apps.set, apps.editor.id, " \t ");
    renameProfile(apps.set, Uuid::random(), "Other");
    EXPECT_EQ(apps.set, before);

    renameProfile(apps.set, apps.editor.id, std::string(300, 'w'));
    EXPECT_EQ(apps.set.profiles[0].name.size(), DuziAppProfile::maximumNameLength);
}

TEST(DuziAppRingSetEdits, DeleteRemovesTheRingAndEveryAppUsingIt)
{
    ThreeApps apps;
    EXPECT_EQ(deleteProfile(apps.set, apps.viewer.id), 2u);
    ASSERT_EQ(apps.set.profiles.size(), 1u);
    ASSERT_EQ(apps.set.assignments.size(), 1u);
    EXPECT_EQ(apps.set.assignments[0].bundleID, "org.editor");
    EXPECT_EQ(deleteProfile(apps.set, Uuid::random()), 0u);

    apps.set.assignments.push_back(linkTo(apps.editor, "org.editor", "Again"));
    removeAssignments(apps.set, "org.editor");
    EXPECT_TRUE(apps.set.assignments.empty());
}

} // namespace
} // namespace vorn
