#include "settings/apprings/DuziAppRingsEntries.h"

#include "AppRingTestSupport.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using testing::linkTo;
using testing::simpleAppRing;
namespace rings = duzi_app_rings;

// A small catalogue: two known apps (one confirmed, one matched by name only), plain apps, the
// program itself, and an app with a ring of its own.
struct Catalogue {
    DuziAppProfileSet set;
    std::vector<DuziInstalledApp> apps{
        {"org.gnome.Calculator", "Calculator", "/apps/calc.desktop"},
        {"org.mozilla.firefox", "Firefox", "/apps/firefox.desktop"},
        {"trello-app", "Trello", "/apps/trello.desktop"},
        {"my-mail", "Mailbox", "/apps/mailbox.desktop"},
        {"vorn", "Vorn", "/apps/vorn.desktop"},
        {"writer", "Writer", "/apps/writer.desktop"},
    };
    std::map<std::string, std::string> installed{{"writer", "/apps/writer.desktop"}, {"gone-mail", ""}};

    Catalogue()
    {
        DuziAppProfile writer = simpleAppRing("Writer");
        DuziAppProfile old = simpleAppRing("Old mail");
        set.profiles = {writer, old};
        set.assignments = {linkTo(writer, "writer", "Writer"), linkTo(old, "gone-mail", "Post office")};
        installed.erase("gone-mail");
    }

    DuziAppRingsSources sources() const
    {
        return {set, apps,
                [this](const std::string& id) -> std::optional<std::string> {
                    auto found = installed.find(id);
                    return found == installed.end() ? std::nullopt : std::optional(found->second);
                },
                std::string("vorn")};
    }
};

std::vector<std::pair<std::string, std::vector<std::string>>> shape(const std::vector<DuziAppRingsSection>& sections)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> result;
    for (const auto& section : sections) {
        std::vector<std::string> ids;
        for (const auto& entry : section.apps) ids.push_back(entry.app.bundleID + (entry.unverified ? "?" : ""));
        result.emplace_back(section.title, ids);
    }
    return result;
}

TEST(AppRingsSections, ListsEveryAppOnceBySearch)
{
    Catalogue catalogue;
    using Shape = std::vector<std::pair<std::string, std::vector<std::string>>>;
    struct Case {
        std::string query;
        Shape expected;
    } cases[] = {
        // No search: own rings, the known apps by category (Trello by name only), the rest without the program.
        {"",
         {{"With their own ring", {"writer", "gone-mail"}},
          {"Office & productivity", {"org.mozilla.firefox"}},
          {"Communication & collaboration", {"trello-app?"}},
          {"Other installed apps", {"org.gnome.Calculator", "my-mail"}}}},
        // Spaces and tabs only trim to no search at all.
        {" \t ", {{"With their own ring", {"writer", "gone-mail"}},
                  {"Office & productivity", {"org.mozilla.firefox"}},
                  {"Communication & collaboration", {"trello-app?"}},
                  {"Other installed apps", {"org.gnome.Calculator", "my-mail"}}}},
        // The stored name of an assignment and the catalogue's names, in any letter case, by name then id.
        {"MAIL", {{"With their own ring", {"gone-mail"}}, {"Installed apps", {"my-mail"}}}},
        {"post", {{"With their own ring", {"gone-mail"}}}},
        {"gnome", {{"Installed apps", {"org.gnome.Calculator"}}}},
        // The program itself is found by a search; an app with a ring is not repeated.
        {"vorn", {{"Installed apps", {"vorn"}}}},
        {"writ", {{"With their own ring", {"writer"}}}},
        {"nothing at all", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(shape(rings::sections(catalogue.sources(), c.query)), c.expected) << c.query;
}

TEST(AppRingsSections, AssignedEntryTakesWhereTheAppLivesNow)
{
    Catalogue catalogue;
    catalogue.set.assignments[0].path = "/old/writer.desktop";
    catalogue.set.assignments[1].path = "/old/mail.desktop";
    const auto sections = rings::sections(catalogue.sources(), "");
    ASSERT_EQ(sections[0].apps.size(), 2u);
    EXPECT_EQ(sections[0].apps[0].app.path, "/apps/writer.desktop");
    EXPECT_TRUE(sections[0].apps[0].installed);
    EXPECT_EQ(sections[0].apps[1].app.path, "/old/mail.desktop");
    EXPECT_FALSE(sections[0].apps[1].installed);
    EXPECT_EQ(sections[0].apps[1].app.name, "Post office");
}

TEST(AppRingsSections, GroupsWithoutSearch)
{
    Catalogue catalogue;
    // Firefox switched off without a ring, Writer in use, the vanished mail app off although it has a ring.
    catalogue.set.disabledApps = {"org.mozilla.firefox"};
    const DuziAppRingsGroups groups = rings::groupedEntries(catalogue.sources());
    auto ids = [](const std::vector<DuziAppRingsEntry>& entries) {
        std::vector<std::string> result;
        for (const auto& entry : entries) result.push_back(entry.app.bundleID);
        return result;
    };
    EXPECT_EQ(ids(groups.inUse), (std::vector<std::string>{"writer"}));
    EXPECT_EQ(ids(groups.switchedOff), (std::vector<std::string>{"gone-mail", "org.mozilla.firefox"}));
    // Emptied sections drop out; "With their own ring" never appears under "Add more apps".
    EXPECT_EQ(shape(groups.more), (std::vector<std::pair<std::string, std::vector<std::string>>>{
                                      {"Communication & collaboration", {"trello-app?"}},
                                      {"Other installed apps", {"org.gnome.Calculator", "my-mail"}}}));

    // A switched-off app that comes back moves to "In use" when installed only.
    catalogue.set.disabledApps.clear();
    EXPECT_EQ(ids(rings::groupedEntries(catalogue.sources()).inUse), (std::vector<std::string>{"writer"}));
}

TEST(AppRingsSections, EmptyCatalogueGivesNoSections)
{
    DuziAppProfileSet set;
    std::vector<DuziInstalledApp> none;
    EXPECT_TRUE(rings::sections({set, none, {}, std::nullopt}, "").empty());
}

TEST(AppRingsSections, MatchingAndSymbols)
{
    EXPECT_TRUE(rings::matchesQuery("org.Example", "Écrire", ""));
    EXPECT_TRUE(rings::matchesQuery("org.Example", "Écrire", "éCR"));
    EXPECT_TRUE(rings::matchesQuery("org.Example", "Écrire", "EXAMPLE"));
    EXPECT_FALSE(rings::matchesQuery("org.Example", "Écrire", "ecr")); // no folding of accents
    EXPECT_EQ(rings::sectionSymbol("With their own ring"), "circle.hexagongrid.fill");
    EXPECT_EQ(rings::sectionSymbol("DJ software"), "dial.medium.fill");
    EXPECT_EQ(rings::sectionSymbol("Installed apps"), "magnifyingglass");
    EXPECT_EQ(rings::sectionSymbol("Something else"), "square.grid.2x2.fill");
}

} // namespace
} // namespace vorn
