// The known apps by kind of work and the matching of installed apps against them.
#include "model/DuziAppSuggestions.h"

#include <gtest/gtest.h>

#include <map>

namespace vorn {
namespace {

using DuziAppSuggestions::found;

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

TEST(AppSuggestions, TheTableHoldsSeventyOneAppsInItsCategories)
{
    const auto& table = DuziAppSuggestions::table();
    ASSERT_EQ(table.size(), 71u);
    std::map<DuziAppCategory, int> counts;
    for (const auto& entry : table) ++counts[entry.category];
    EXPECT_EQ(counts, (std::map<DuziAppCategory, int>{{DuziAppCategory::office, 18}, {DuziAppCategory::communication, 11},
                                                       {DuziAppCategory::design, 14}, {DuziAppCategory::development, 10},
                                                       {DuziAppCategory::production, 10}, {DuziAppCategory::playback, 3},
                                                       {DuziAppCategory::dj, 5}}));
    // Entries of one category stand together, in the categories' order.
    for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LE(table[i - 1].category, table[i].category) << table[i].name;
    EXPECT_EQ(table[64].id(), "Music playback/Spotify");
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

} // namespace
} // namespace vorn
