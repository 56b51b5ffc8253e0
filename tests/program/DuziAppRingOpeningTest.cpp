// The app rings as opening a ring sees them: the app by the set's targeting, the app being edited,
// and the recent apps.

#include <gtest/gtest.h>

#include "program/DuziAppRingOpening.h"
#include "platform/fake/FakeFrontAppSource.h"
#include "platform/fake/MemoryDefaults.h"

namespace vorn {
namespace {

// Builds a DuziAppRingOpening over a fake window source, in-memory defaults and a profile set
// owned by the test, then changes those inputs between calls. The set and the edited ring are read
// through callbacks that capture by reference, so a change must show in the next answer without
// building the object again. The first test goes from choosing an app to making its ring; the
// second covers when an automatic ring is made again.
AppWindowInfo appWindow(std::string bundle, std::int32_t pid)
{
    AppWindowInfo info;
    info.bundleIdentifier = std::move(bundle);
    // Unlike the bundle identifier, so a name taken from the window class can be told from one
    // taken from the identifier.
    info.wmClassClass = "Class of " + info.bundleIdentifier;
    info.pid = pid;
    return info;
}

TEST(DuziAppRingOpening, TheAppFollowsTheTargetingAndTheEditedRingNamesItsApp)
{
    MemoryDefaults defaults;
    FakeFrontAppSource source;
    DuziRecentApps recent(defaults);
    DuziForegroundTracker tracker(source, recent, {"vorn", 1}, [](std::int32_t) { return true; });
    DuziAppProfileSet set;
    DuziAppProfile profile;
    profile.id = Uuid::random();
    set.profiles = {profile};
    set.assignments = {{"org.mail", "Mail", {}, profile.id, {}, {}}};
    std::optional<Uuid> editing;
    std::vector<std::string> made;
    DuziAppRingOpening opening({[&]() -> const DuziAppProfileSet& { return set; }, tracker, recent, [&] { return editing; },
                                [](const std::string& b) -> std::optional<std::string> {
                                    if (b == "org.mail") return std::string("Mail");
                                    return std::nullopt;
                                },
                                [&](const DuziOpenApp& app, const DuziConfiguration&) { made.push_back(app.bundleID); }});

    source.front = appWindow("org.mail", 10);
    source.underPointer = {appWindow("org.editor", 11)};
    ASSERT_TRUE(opening.appForOpen());
    EXPECT_EQ(opening.appForOpen()->bundleID, "org.mail");
    EXPECT_EQ(opening.appForOpen()->name, "Mail");
    set.targeting = DuziAppTargeting::underPointer;
    EXPECT_EQ(opening.appForOpen()->bundleID, "org.editor");
    // The name callback knows only org.mail and returns nullopt here, so the window's class
    // becomes the name.
    EXPECT_EQ(opening.appForOpen()->name, "Class of org.editor");

    EXPECT_FALSE(opening.isEditingAppRing());
    EXPECT_EQ(opening.appBeingEdited(), std::nullopt);
    // Only a profile id is given; org.mail is found through the assignment that carries that id.
    editing = profile.id;
    EXPECT_TRUE(opening.isEditingAppRing());
    EXPECT_EQ(opening.appBeingEdited(), "org.mail");

    EXPECT_TRUE(opening.hasProfile("org.mail"));
    // org.mail already has a profile that is not automatic, so there is nothing to make;
    // org.editor has no assignment.
    EXPECT_FALSE(opening.wantsMakeOnOpen("org.mail", {}));
    EXPECT_TRUE(opening.wantsMakeOnOpen("org.editor", {}));
    opening.makeOnOpen({"org.editor", {}}, {});
    EXPECT_EQ(made, (std::vector<std::string>{"org.editor"}));
    opening.noteRecent("org.editor");
    EXPECT_EQ(recent.order.value().front(), "org.editor");
    // org.mail is still found as the front window, though the targeting now picks the one under
    // the pointer.
    EXPECT_EQ(opening.runningApp("org.mail")->bundleID, "org.mail");
    EXPECT_EQ(opening.runningApp("org.absent"), std::nullopt);
}

TEST(DuziAppRingOpening, AStaleAutomaticRingIsMadeAgainOnlyWhenOneAppUsesIt)
{
    MemoryDefaults defaults;
    FakeFrontAppSource source;
    DuziRecentApps recent(defaults);
    DuziForegroundTracker tracker(source, recent, {"vorn", 1}, [](std::int32_t) { return true; });
    DuziAppProfileSet set;
    DuziAppProfile profile;
    profile.id = Uuid::random();
    profile.isAutomatic = true; // no record of its planning: stale
    set.profiles = {profile};
    set.assignments = {{"org.mail", "Mail", {}, profile.id, {}, {}}};
    DuziAppRingOpening opening({[&]() -> const DuziAppProfileSet& { return set; }, tracker, recent, {}, {}, {}});

    EXPECT_TRUE(opening.wantsMakeOnOpen("org.mail", {}));
    // With a second app on the same profile, making the ring again for org.mail would change
    // org.other's ring too.
    set.assignments.push_back({"org.other", "Other", {}, profile.id, {}, {}});
    EXPECT_FALSE(opening.wantsMakeOnOpen("org.mail", {}));
    set.assignments.pop_back();
    // Set on the set's own copy, since changing the local profile would not reach it. One app uses
    // the ring again, so the refusal comes from this flag alone.
    set.profiles[0].isCustomised = true;
    EXPECT_FALSE(opening.wantsMakeOnOpen("org.mail", {}));
}

} // namespace
} // namespace vorn
