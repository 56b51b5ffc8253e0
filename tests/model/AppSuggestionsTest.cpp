// The known apps by kind of work and the matching of installed apps against them.
#include "model/DuziAppSuggestions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>

namespace vorn {
namespace {

using DuziAppSuggestions::found;
using DuziAppSuggestions::knownApp;

std::vector<std::string> bundleIDs(const std::vector<DuziInstalledApp>& apps)
{
    std::vector<std::string> ids;
    for (const auto& app : apps) ids.push_back(app.bundleID);
    return ids;
}

const DuziAppSuggestions::Found* entryNamed(const std::vector<DuziAppSuggestions::FoundCategory>& result, const std::string& name)
{
    for (const auto& category : result)
        for (const auto& item : category.items)
            if (item.suggestion.name == name) return &item;
    return nullptr;
}

TEST(AppSuggestions, TheTableHoldsItsAppsInTheirCategories)
{
    const auto& table = DuziAppSuggestions::table();
    ASSERT_EQ(table.size(), 96u);
    std::map<DuziAppCategory, int> counts;
    for (const auto& entry : table) ++counts[entry.category];
    EXPECT_EQ(counts, (std::map<DuziAppCategory, int>{{DuziAppCategory::office, 34}, {DuziAppCategory::communication, 11},
                                                       {DuziAppCategory::design, 18}, {DuziAppCategory::development, 14},
                                                       {DuziAppCategory::production, 10}, {DuziAppCategory::playback, 4},
                                                       {DuziAppCategory::dj, 5}}));
    // Entries of one category stand together, in the categories' order.
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LE(table[i - 1].category, table[i].category) << table[i].name;
    EXPECT_EQ(table[88].id(), "Music playback/Spotify");
    // No id names two apps: the first would take the other's installs.
    std::map<std::string, std::string> owners;
    for (const auto& entry : table)
        for (std::string id : entry.bundleIDs) {
            for (auto& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_TRUE(owners.emplace(id, entry.name).second) << id << " in " << entry.name << " and " << owners[id];
        }
    for (const char* office : {"Finder", "Google Chrome", "Safari", "Firefox", "Brave"}) {
        const auto entry = std::find_if(table.begin(), table.end(), [&](const DuziAppSuggestion& s) { return s.name == office; });
        ASSERT_NE(entry, table.end()) << office;
        EXPECT_EQ(entry->category, DuziAppCategory::office) << office;
    }
}

TEST(AppSuggestions, CategoriesAreMadeFromTheirTitlesOnly)
{
    for (const auto category : allDuziAppCategories)
        EXPECT_EQ(duziAppCategoryFromTitle(duziAppCategoryTitle(category)), category);
    EXPECT_EQ(duziAppCategoryTitle(DuziAppCategory::production), "Music production & audio editing");
    for (const char* other : {"office", "Office", "", "DJ Software"}) EXPECT_EQ(duziAppCategoryFromTitle(other), std::nullopt) << other;
}

TEST(AppSuggestions, FoundMatchesByIdentifierSurelyAndByPrefixOrNameUnverified)
{
    const std::vector<DuziInstalledApp> installed{
        {"com.jetbrains.pycharm", "PyCharm", "/a"},
        {"org.example.dj", "traktor pro 4", "/b"},          // a name in another case
        {"org.example.more", "My Traktor Pro 4", "/c"},     // only contains a name
        {"com.tidal.desktop", "TIDAL", "/d"},               // sure by identifier, also named so
        {"com.microsoft.teams", "Teams", "/e"},
        {"com.jetbrains.goland", "GoLand", "/f"},
        {"com.microsoft.teams2", "Teams 2", "/g"},
    };
    const auto result = found(installed);
    std::vector<DuziAppCategory> order;
    for (const auto& category : result) order.push_back(category.category);
    EXPECT_EQ(order, (std::vector<DuziAppCategory>{DuziAppCategory::office, DuziAppCategory::development,
                                                   DuziAppCategory::playback, DuziAppCategory::dj}));

    const auto* teams = entryNamed(result, "Microsoft Teams");
    ASSERT_TRUE(teams);
    EXPECT_EQ(bundleIDs(teams->apps), (std::vector<std::string>{"com.microsoft.teams", "com.microsoft.teams2"}));
    EXPECT_TRUE(teams->unverified.empty());
    const auto* jetbrains = entryNamed(result, "JetBrains IDEs");
    ASSERT_TRUE(jetbrains);
    EXPECT_TRUE(jetbrains->apps.empty());
    EXPECT_EQ(bundleIDs(jetbrains->unverified), (std::vector<std::string>{"com.jetbrains.pycharm", "com.jetbrains.goland"}));
    const auto* traktor = entryNamed(result, "Traktor Pro");
    ASSERT_TRUE(traktor);
    EXPECT_EQ(bundleIDs(traktor->unverified), (std::vector<std::string>{"org.example.dj"}));
    const auto* tidal = entryNamed(result, "TIDAL");
    ASSERT_TRUE(tidal);
    EXPECT_EQ(bundleIDs(tidal->apps), (std::vector<std::string>{"com.tidal.desktop"}));
    EXPECT_TRUE(tidal->unverified.empty());

    EXPECT_TRUE(found({}).empty());
    EXPECT_TRUE(found({{"org.example.unknown", "Unknown", "/x"}}).empty());
}

TEST(AppSuggestions, LinuxPackagesOfAnAppAreSureMatchesInAnyCase)
{
    // Each id as a deb or a Flatpak installs it, and the entry it must surely match.
    const std::vector<std::pair<std::string, std::string>> ids{
        {"firefox-esr", "Firefox"},        {"org.mozilla.firefox", "Firefox"},  {"chromium", "Chromium"},
        {"com.spotify.Client", "Spotify"}, {"spotify", "Spotify"},              {"code", "Visual Studio Code"},
        {"com.visualstudio.code", "Visual Studio Code"}, {"Zoom", "Zoom"},      {"us.zoom.Zoom", "Zoom"},
        {"org.gnome.Nautilus", "Files"},   {"org.kde.konsole", "Konsole"},      {"xfce4-terminal", "Xfce Terminal"},
        {"org.xfce.mousepad", "Mousepad"}, {"libreoffice-calc", "LibreOffice Calc"}, {"org.videolan.VLC", "VLC"},
        {"org.gimp.GIMP", "GIMP"},         {"thunderbird", "Thunderbird"},      {"org.telegram.desktop", "Telegram"},
    };
    for (const auto& [id, name] : ids) {
        const auto* known = knownApp(id);
        ASSERT_TRUE(known) << id;
        EXPECT_EQ(known->name, name) << id;
        const auto result = found({{id, "Whatever", "/p"}});
        const auto* entry = entryNamed(result, name);
        ASSERT_TRUE(entry) << id;
        EXPECT_EQ(bundleIDs(entry->apps), (std::vector<std::string>{id})) << id;
    }
    // A prefix matches in any case too, and stays unverified.
    EXPECT_EQ(knownApp("COM.JETBRAINS.clion")->name, "JetBrains IDEs");
    EXPECT_EQ(knownApp("jetbrains-idea")->name, "JetBrains IDEs");
    EXPECT_EQ(knownApp("org.example.unknown"), nullptr);
    EXPECT_EQ(knownApp(""), nullptr);
}

} // namespace
} // namespace vorn
