// The recognition of the old built-in apps ring, which decides whether a user's ring is replaced.
#include "app/DuziMigrations.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Starts from the empty action, so a test slot differs from a placeholder just in its kind and
// title.
DuziAction slotOf(DuziActionKind kind, std::string title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = kind;
    slot.title = std::move(title);
    return slot;
}

// The id is random, so recognition has to rest on the name, the layers and their slots. Titles
// keep the order they are given in, which the swapped-titles check below relies on.
DuziGroup appsRing(const std::vector<std::string>& titles)
{
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = "Apps";
    DuziLayer layer;
    for (const auto& title : titles) layer.slots.push_back(slotOf(DuziActionKind::app, title));
    ring.layers = {layer};
    return ring;
}

TEST(Migrations, OldBuiltInAppsRingIsRecognisedOnlyInItsOwnShape)
{
    const std::vector<std::string> six{"Mail", "Calendar", "Notes", "Music", "Messages", "Settings"};
    EXPECT_TRUE(DuziMigrations::isOldBuiltInAppsRing(appsRing(six)));
    EXPECT_TRUE(DuziMigrations::isOldBuiltInAppsRing(
        appsRing({"Mail", "Calendar", "Notes", "Music", "Messages", "Settings", "Terminal", "Photos"})));
    // Calendar and Settings are left out: titles may be missing as long as six remain and their
    // order holds.
    EXPECT_TRUE(DuziMigrations::isOldBuiltInAppsRing(appsRing({"Mail", "Notes", "Music", "Messages", "Terminal", "Photos"})));

    // Five titles in the right order still fail, one fewer than the shortest ring accepted above.
    EXPECT_FALSE(DuziMigrations::isOldBuiltInAppsRing(appsRing({"Mail", "Calendar", "Notes", "Music", "Messages"})));
    EXPECT_FALSE(DuziMigrations::isOldBuiltInAppsRing(
        appsRing({"Calendar", "Mail", "Notes", "Music", "Messages", "Settings"}))); // two swapped
    EXPECT_FALSE(DuziMigrations::isOldBuiltInAppsRing(
        appsRing({"Mail", "Mail", "Calendar", "Notes", "Music", "Messages"}))); // a title twice

    // The placeholder lands at index 2, between Calendar and Notes. It neither counts as a title
    // nor breaks the order.
    DuziGroup withPlaceholders = appsRing(six);
    withPlaceholders.layers[0].slots.insert(withPlaceholders.layers[0].slots.begin() + 2, DuziAction::empty());
    EXPECT_TRUE(DuziMigrations::isOldBuiltInAppsRing(withPlaceholders));

    // A Photos app slot after Settings would keep the order, so the link kind alone causes the
    // refusal.
    DuziGroup otherKind = appsRing(six);
    otherKind.layers[0].slots.push_back(slotOf(DuziActionKind::link, "Photos"));
    EXPECT_FALSE(DuziMigrations::isOldBuiltInAppsRing(otherKind));

    // The name is compared with its case.
    DuziGroup renamed = appsRing(six);
    renamed.name = "apps";
    EXPECT_FALSE(DuziMigrations::isOldBuiltInAppsRing(renamed));

    // The first layer still matches; a second layer is enough to refuse the ring, even one made
    // empty.
    DuziGroup twoLayers = appsRing(six);
    twoLayers.layers.push_back(DuziLayer::empty(2));
    EXPECT_FALSE(DuziMigrations::isOldBuiltInAppsRing(twoLayers));
}

// Reports every path as missing, so the outcome does not depend on what is installed on the
// machine running the test.
class NoFiles final : public FileChecks {
public:
    bool exists(const std::string&) const override { return false; }
};

TEST(Migrations, TheOldAppsRingBecomesTheBuiltInOneKeepingItsIdentity)
{
    DuziConfiguration configuration;
    DuziGroup old = appsRing({"Mail", "Calendar", "Notes", "Music", "Messages", "Settings"});
    // Set so that the check below can tell that the keystroke is dropped while the id is kept.
    old.keystroke = DuziKeystroke{1, 0x100000};
    configuration.groups = {old};
    NoFiles files;
    ASSERT_TRUE(DuziMigrations::trimDefaultApps(configuration, files));
    const DuziGroup& now = configuration.groups[0];
    EXPECT_EQ(now.id, old.id);
    EXPECT_FALSE(now.keystroke.has_value()); // everything else comes from the built-in ring
    EXPECT_NE(now.layers, old.layers);
    // The ring put in place no longer matches the old shape, so a second run reports no change.
    EXPECT_FALSE(DuziMigrations::trimDefaultApps(configuration, files));
}

TEST(Migrations, EdgeFadeOfExactlyTheOldDefaultIsCleared)
{
    DuziConfiguration configuration;
    DuziGroup a;
    a.appearanceOverride = DuziAppearance::standard();
    // 0.25 has an exact binary form, so comparing for equality is dependable; the 0.26 below shows
    // that a near value is left alone.
    a.appearanceOverride->edgeFade = 0.25;
    DuziGroup b;
    b.appearanceOverride = DuziAppearance::standard();
    b.appearanceOverride->edgeFade = 0.26;
    configuration.groups = {a, b};
    ASSERT_TRUE(DuziMigrations::clearOldEdgeFade(configuration));
    EXPECT_EQ(configuration.groups[0].appearanceOverride->edgeFade, 0.0);
    EXPECT_EQ(configuration.groups[1].appearanceOverride->edgeFade, 0.26);
    EXPECT_FALSE(DuziMigrations::clearOldEdgeFade(configuration));
}

} // namespace
} // namespace vorn
