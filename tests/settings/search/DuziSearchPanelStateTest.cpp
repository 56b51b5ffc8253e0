#include "settings/search/DuziSearchPanelState.h"

#include "model/DuziBrand.h"
#include "ShownBrand.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

using vorn::test::brandSet;

struct Panel {
    std::vector<std::string> jumps;
    std::vector<DuziSettingsPage> pages;
    int dismissals = 0;
    DuziSearchPanelState state{{[this](const DuziSettingsSearchItem& item) { jumps.push_back(item.title); },
                                [this](DuziSettingsPage page) { pages.push_back(page); }, [this] { ++dismissals; }}};
};

TEST(DuziSearchPanelState, ANewPanelOffersTheSuggestionsAndReturnOpensTheFirst)
{
    ASSERT_TRUE(brandSet);
    Panel panel;
    EXPECT_EQ(panel.state.shownItems().size(), 5u);
    EXPECT_EQ(panel.state.selection(), 0);
    EXPECT_FALSE(panel.state.resultCount());
    panel.state.setWantsFocus(true);
    panel.state.openSelected();
    EXPECT_EQ(panel.jumps, std::vector<std::string>{"Theme"});
    EXPECT_EQ(panel.pages, std::vector<DuziSettingsPage>{DuziSettingsPage::appearance});
    EXPECT_EQ(panel.dismissals, 1);
    EXPECT_FALSE(panel.state.wantsFocus());
    EXPECT_TRUE(panel.state.query().empty());
}

TEST(DuziSearchPanelState, KeepsTwelveResultsAndCountsThem)
{
    struct Case {
        const char* query;
        std::size_t shown;
        const char* count;
    };
    for (const Case& c : {Case{"a", 12, "12 results"}, Case{"spring", 1, "1 result"}, Case{"zzzz", 0, "0 results"},
                          Case{"   ", 0, "0 results"}}) {
        Panel panel;
        panel.state.setQuery(c.query);
        EXPECT_EQ(panel.state.shownItems().size(), c.shown) << c.query;
        EXPECT_EQ(panel.state.resultCount().value_or(""), c.count) << c.query;
        EXPECT_EQ(panel.state.noMatchLine().has_value(), c.shown == 0) << c.query;
    }
    Panel panel;
    panel.state.setQuery("zzzz");
    EXPECT_EQ(panel.state.noMatchLine().value_or(""), "No settings match \u201Czzzz\u201D");
    // With nothing shown the keys do nothing.
    panel.state.moveDown();
    panel.state.openSelected();
    EXPECT_TRUE(panel.jumps.empty());
    EXPECT_EQ(panel.dismissals, 0);
}

TEST(DuziSearchPanelState, ArrowsStopAtTheEndsAndTypingGoesBackToTheTop)
{
    Panel panel;
    panel.state.moveUp();
    EXPECT_EQ(panel.state.selection(), 0);
    for (int i = 0; i < 9; ++i) panel.state.moveDown();
    EXPECT_EQ(panel.state.selection(), 4);
    EXPECT_TRUE(panel.state.scrollsToSelection());
    panel.state.pointerEntered(2);
    EXPECT_FALSE(panel.state.scrollsToSelection());
    panel.state.moveDown();
    EXPECT_EQ(panel.state.selection(), 3);
    panel.state.setQuery("light");
    EXPECT_EQ(panel.state.selection(), 0);
    panel.state.clicked(1);
    EXPECT_EQ(panel.jumps, std::vector<std::string>{"Light animation"});
    EXPECT_EQ(panel.pages, std::vector<DuziSettingsPage>{DuziSettingsPage::motion});
}

TEST(DuziSearchPanelState, EscapeEmptiesTheFieldThenCloses)
{
    Panel panel;
    panel.state.setWantsFocus(true);
    panel.state.setQuery("haptics");
    panel.state.escape();
    EXPECT_TRUE(panel.state.query().empty());
    EXPECT_EQ(panel.dismissals, 0);
    EXPECT_TRUE(panel.state.wantsFocus());
    panel.state.escape();
    EXPECT_EQ(panel.dismissals, 1);
    EXPECT_FALSE(panel.state.wantsFocus());
}

TEST(SearchTitleHighlight, MarksTheWholeQueryBlindToCaseAndAccents)
{
    struct Case {
        const char* title;
        const char* query;
        std::optional<std::pair<std::size_t, std::size_t>> range;
    };
    for (const Case& c : {Case{"Theme", "THEME", std::pair<std::size_t, std::size_t>{0, 5}},
                          Case{"Sun light", "light", std::pair<std::size_t, std::size_t>{4, 9}},
                          Case{"Caf\u00E9 light", "cafe", std::pair<std::size_t, std::size_t>{0, 5}},
                          Case{"Pointer light animation", "pointer animation", std::nullopt},
                          Case{"Theme", "", std::nullopt}}) {
        EXPECT_EQ(searchTitleHighlight(c.title, c.query), c.range) << c.title << " / " << c.query;
    }
}

} // namespace
} // namespace vorn
