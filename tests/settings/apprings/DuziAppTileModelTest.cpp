#include "settings/apprings/DuziAppTileModel.h"

#include "AppRingTestSupport.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::linkTo;
using testing::simpleAppRing;

struct TileFixture {
    DuziConfiguration main;
    DuziAppProfileSet set;
    DuziAppProfile own = simpleAppRing("Writer");
    DuziAppProfile shared = simpleAppRing("Shared");

    TileFixture()
    {
        main.groups.push_back(testing::simpleRing("Main", 8));
        set.profiles = {own, shared};
        set.assignments = {linkTo(own, "writer", "Writer"), linkTo(shared, "a", "Alpha"), linkTo(shared, "b", "Beta")};
    }
    DuziAppTileModel tile(const std::string& id, bool installed = true, std::optional<Uuid> editing = {}) const
    {
        return appTileModel({set, main, editing}, {{id, "App " + id, installed ? "/apps/" + id + ".desktop" : ""}, installed, false});
    }
};

TEST(AppTileModel, BadgeByState)
{
    struct Case {
        std::string what;
        std::function<void(TileFixture&)> change;
        std::string id;
        bool installed;
        std::string badge;
        DuziTileBadgeColour colour;
    } cases[] = {
        {"not installed", {}, "writer", false, "Not installed", DuziTileBadgeColour::grey},
        {"switched off", [](TileFixture& f) { f.set.disabledApps = {"writer"}; }, "writer", true, "Off", DuziTileBadgeColour::grey},
        {"rings off", [](TileFixture& f) { f.set.isEnabled = false; }, "writer", true, "Off", DuziTileBadgeColour::grey},
        {"no ring", {}, "other", true, "Not set up", DuziTileBadgeColour::orange},
        {"ring gone", [](TileFixture& f) { f.set.profiles.erase(f.set.profiles.begin()); }, "writer", true, "Not set up",
         DuziTileBadgeColour::orange},
        {"empty ring", [](TileFixture& f) { f.set.profiles[0].configuration.groups.clear(); }, "writer", true,
         "Can’t open · no rings", DuziTileBadgeColour::red},
        {"broken ring", [](TileFixture& f) { f.set.profiles[0].configuration.groups[0].layers = {DuziLayer::empty(1)}; },
         "writer", true, "Can’t open · needs repair", DuziTileBadgeColour::red},
        {"customised", [](TileFixture& f) { f.set.profiles[0].isCustomised = true; }, "writer", true, "Customised",
         DuziTileBadgeColour::accent},
        {"in use", {}, "writer", true, "In use", DuziTileBadgeColour::accent},
    };
    for (const Case& c : cases) {
        TileFixture fixture;
        if (c.change) c.change(fixture);
        const DuziAppTileModel tile = fixture.tile(c.id, c.installed);
        EXPECT_EQ(tile.badge, c.badge) << c.what;
        EXPECT_EQ(tile.badgeColour, c.colour) << c.what;
    }
}

TEST(AppTileModel, HelpKindAndButtons)
{
    TileFixture fixture;
    fixture.set.profiles[0].configuration.groups.clear();
    DuziAppTileModel empty = fixture.tile("writer");
    EXPECT_EQ(empty.help, "It has no rings in it.");
    EXPECT_EQ(empty.badgeAccessibleText(), "Can’t open · no rings. It has no rings in it.");
    fixture.set.isEnabled = false;
    EXPECT_FALSE(fixture.tile("writer").help); // nothing to explain while app rings are off

    TileFixture plain;
    const DuziAppTileModel unset = plain.tile("other");
    EXPECT_EQ(unset.ringKind, "Your ring");
    EXPECT_EQ(unset.button, DuziTileButton::setUp);
    EXPECT_FALSE(unset.help);
    EXPECT_EQ(plain.tile("writer").ringKind, "Its own ring");
    const DuziAppTileModel alpha = plain.tile("a");
    EXPECT_EQ(alpha.ringKind, "Shared ring");
    EXPECT_EQ(alpha.sharedWith, (std::vector<std::string>{"Beta"}));
    EXPECT_EQ(alpha.button, DuziTileButton::edit);

    // Edit is offered for an app that is gone, never Set up; it waits while any app ring is edited.
    EXPECT_EQ(plain.tile("writer", false).button, DuziTileButton::edit);
    EXPECT_FALSE(plain.tile("writer", false).showsIcon);
    EXPECT_EQ(plain.tile("other", false).button, DuziTileButton::none);
    EXPECT_FALSE(plain.tile("writer", true, plain.shared.id).buttonEnabled);
    EXPECT_TRUE(plain.tile("writer").buttonEnabled);
}

TEST(AppTileModel, NamesAreCutByCharacters)
{
    EXPECT_EQ(tileName("abcdefghijklmnopqrstuvwxyzAB"), "abcdefghijklmnopqrstuvwxyzAB");   // 28
    EXPECT_EQ(tileName("abcdefghijklmnopqrstuvwxyzABC"), "abcdefghijklmnopqrstuvwxyzA…");  // 29
    EXPECT_EQ(tileName("Visual Studio Code Insiders Preview"), "Visual Studio Code Insiders…");
    // 27 characters end in a space: it goes before the ellipsis. Accented letters count once.
    EXPECT_EQ(tileName("Écrire écrire écrire écrire x y"), "Écrire écrire écrire écrire…");
    EXPECT_EQ(tileName("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀"),
              "😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀…");
}

TEST(AppTileModel, DisclosureShowsSevenInstalledIcons)
{
    std::vector<DuziAppRingsEntry> entries;
    for (int i = 0; i < 12; ++i)
        entries.push_back({{"app" + std::to_string(i), "App", i == 1 ? "" : "/p"}, i != 3 && i != 5, false});
    const auto icons = disclosureIcons(entries);
    ASSERT_EQ(icons.size(), 7u);
    for (const auto& entry : icons) EXPECT_TRUE(entry.installed && !entry.app.path.empty());
    EXPECT_EQ(icons.front().app.bundleID, "app0");
    EXPECT_EQ(icons.back().app.bundleID, "app9");
}

} // namespace
} // namespace vorn
