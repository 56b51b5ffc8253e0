#include "settings/search/DuziSettingsSearchIndex.h"

#include "model/DuziBrand.h"
#include "settings/search/DuziSettingsSearchCatalogue.h"
#include "ShownBrand.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace vorn {
namespace {

// The catalogue is built once per process with the brand the program sets first.
using vorn::test::brandSet;

std::vector<std::string> titlesFor(const std::string& query)
{
    std::vector<std::string> titles;
    for (const auto& item : DuziSettingsSearchIndex::search(query)) titles.push_back(item.title);
    return titles;
}

int scoreOf(const std::string& title, const std::string& query)
{
    for (const auto& item : searchCatalogue()) {
        if (item.title != title) continue;
        std::vector<std::vector<std::string>> words;
        for (const auto& word : DuziSettingsSearchIndex::queryWords(DuziSettingsSearchIndex::fold(query)))
            words.push_back(DuziSettingsSearchIndex::variants(word));
        return DuziSettingsSearchIndex::score(DuziSettingsSearchIndex::fold(item), words).value_or(-1);
    }
    return -2;
}

TEST(DuziSettingsSearchCatalogue, HoldsEveryPageSettingsOnceByTitle)
{
    ASSERT_TRUE(brandSet);
    const auto& catalogue = searchCatalogue();
    ASSERT_EQ(catalogue.size(), 100u);
    EXPECT_EQ(catalogue.front().title, "Rings");
    EXPECT_EQ(catalogue.back().title, "Welcome tour");
    EXPECT_EQ(catalogue[1].title, "Vorn name and symbol");

    std::map<DuziSettingsPage, int> perPage;
    std::map<std::string, int> perKey;
    std::set<std::string> titles;
    std::set<std::string> ids;
    for (const auto& item : catalogue) {
        ++perPage[item.page];
        ++perKey[item.key];
        EXPECT_TRUE(titles.insert(item.title).second) << item.title;
        EXPECT_TRUE(ids.insert(item.id.toString()).second);
        for (char c : item.keywords) EXPECT_FALSE(c >= 'A' && c <= 'Z') << item.title;
    }
    EXPECT_EQ(perPage[DuziSettingsPage::rings], 37);
    EXPECT_EQ(perPage[DuziSettingsPage::appearance], 28);
    EXPECT_EQ(perPage[DuziSettingsPage::motion], 12);
    EXPECT_EQ(perPage[DuziSettingsPage::general], 16); // no Haptics: nothing on this desktop takes a tap
    EXPECT_EQ(perPage[DuziSettingsPage::about], 7);
    const std::map<std::string, int> shared{{"Rings", 4},          {"Mouse button", 4},   {"A ring for each app", 4},
                                            {"App ring button", 2}, {"Surface/Made of", 2}, {"Troubleshooting", 2}};
    for (const auto& [key, count] : shared) EXPECT_EQ(perKey[key], count) << key;
    // The slot editor's row is titled "Symbol colour": the jump must land on that title.
    const auto symbol = std::find_if(catalogue.begin(), catalogue.end(), [](const auto& i) { return i.title == "Symbol colour"; });
    ASSERT_NE(symbol, catalogue.end());
    EXPECT_EQ(symbol->key, "Symbol colour");
    // Asking twice gives the same entries.
    EXPECT_EQ(&searchCatalogue(), &catalogue);
    EXPECT_EQ(searchCatalogue()[5].id, catalogue[5].id);
}

struct RankingCase {
    const char* query;
    std::vector<std::string> titles;
};

class SearchRanking : public testing::TestWithParam<RankingCase> {};

TEST_P(SearchRanking, ListsTheMatchesBestFirst)
{
    EXPECT_EQ(titlesFor(GetParam().query), GetParam().titles);
}

INSTANTIATE_TEST_SUITE_P(
    DuziSettingsSearchIndex, SearchRanking,
    testing::Values(
        RankingCase{"light",
                    {"Light", "Light animation", "Light colour", "Light or dark", "Light size", "Light spread",
                     "Console light", "Pointer light animation", "Sun light", "Marker colour", "Sun colour",
                     "Appearance", "Hover look"}},
        // The brand's entry sorts after "Sun light" by code point: "S" comes before "V".
        RankingCase{"colour",
                    {"Light colour", "Marker colour", "Sun colour", "Symbol colour", "Console light", "Sun light",
                     "Vorn name and symbol"}},
        RankingCase{"color",
                    {"Light colour", "Marker colour", "Sun colour", "Symbol colour", "Console light", "Sun light",
                     "Vorn name and symbol"}},
        RankingCase{"colours", {}},
        RankingCase{"mouse button",
                    {"Mouse button", "Global mouse button", "App's own button", "Extra mouse controls",
                     "Gesture button", "Middle button", "Device access"}},
        RankingCase{"spring", {"Overshoot"}},
        RankingCase{"pring", {}},
        RankingCase{" \t\n", {}},
        RankingCase{"", {}}));

TEST(DuziSettingsSearchIndex, ScoresByWorstTierThenSum)
{
    EXPECT_EQ(scoreOf("Mouse button", "mouse button"), 101);
    EXPECT_EQ(scoreOf("Global mouse button", "mouse button"), 102);
    EXPECT_EQ(scoreOf("Device access", "mouse button"), 408);
    EXPECT_EQ(scoreOf("Marker colour", "light"), 303);
    EXPECT_EQ(scoreOf("Glass", "the body"), 306);
    EXPECT_EQ(scoreOf("Glass", "spring"), -1);
}

TEST(DuziSettingsSearchIndex, IgnoresCaseAccentsAndSurroundingBlanks)
{
    const auto glass = titlesFor("glass");
    EXPECT_EQ(glass.size(), 8u);
    ASSERT_FALSE(glass.empty());
    EXPECT_EQ(glass.front(), "Glass");
    EXPECT_EQ(titlesFor("GLASS"), glass);
    EXPECT_EQ(titlesFor("  light\t"), titlesFor("light"));
    EXPECT_EQ(titlesFor("L\u00CFGHT"), titlesFor("light")); // a diaeresis on the I
    EXPECT_EQ(titlesFor("Li\u0308ght"), titlesFor("light")); // the same, as a combining mark
}

TEST(DuziSettingsSearchIndex, FindsAWholePageThroughItsName)
{
    const auto effects = DuziSettingsSearchIndex::search("effects");
    ASSERT_EQ(effects.size(), 12u);
    EXPECT_EQ(effects.front().title, "Sound effects");
    for (std::size_t i = 2; i < effects.size(); ++i) EXPECT_LT(effects[i - 1].title, effects[i].title);
    const auto general = DuziSettingsSearchIndex::search("general");
    EXPECT_EQ(general.size(), 16u);
    for (const auto& item : general) EXPECT_EQ(item.page, DuziSettingsPage::general);
    const auto body = DuziSettingsSearchIndex::search("the body");
    EXPECT_EQ(body.size(), 5u);
    // The rings page is known by the brand.
    const auto brand = DuziSettingsSearchIndex::search("vorn");
    EXPECT_GE(brand.size(), 37u);
}

TEST(DuziSettingsSearchIndex, SurvivesTextThatIsNotUtf8)
{
    EXPECT_NO_THROW(DuziSettingsSearchIndex::search("\xff\xfe light \xc3"));
    EXPECT_TRUE(DuziSettingsSearchIndex::search("\xff\xfe").empty());
}

TEST(DuziSettingsSearchIndex, SuggestsFiveSettings)
{
    std::vector<std::string> titles;
    for (const auto& item : searchSuggestions()) titles.push_back(item.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Theme", "Opacity", "Shortcut", "Open at login", "Sound effects"}));
}

} // namespace
} // namespace vorn
