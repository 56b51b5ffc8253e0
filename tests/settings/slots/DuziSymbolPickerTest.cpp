#include "settings/slots/DuziSymbolPicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace vorn {
namespace {

// A small symbol list and line-icon search that show the order rules.
const std::vector<std::string> names = {"circle.grid.cross.fill", "lc.duzi-chrome", "lc.duzi-halo", "adobe.mark",
                                        "vorn.zarariruz", "lc.star", "lc.keyboard", "lc.duzi-tools", "lc.Star-Big"};
std::vector<std::string> lineIcons(std::string_view q)
{
    if (q == "star") return {"lc.star"};
    if (q == "duzi") return {"lc.duzi-tools"};
    if (q == "key") return {"lc.keyboard", "lc.key"};
    return {};
}

TEST(DuziSymbolSearch, OrderOfMatches)
{
    struct Case {
        const char* query;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"", names},
        {"   \n", names},
        {"STAR", {"lc.star"}}, // lower-cased; "lc.Star-Big" as stored does not contain "star"
        {" star ", {"lc.star"}},
        {"duzi", {"circle.grid.cross.fill", "lc.duzi-tools", "lc.duzi-chrome", "lc.duzi-halo"}},
        {"my logo", {"circle.grid.cross.fill"}},
        {"keyboard lock", {"vorn.zarariruz"}},
        {"key", {"vorn.zarariruz", "lc.keyboard"}}, // "lc.key" is found but not listed: not offered
        {"nothing-like-it", {}},
    };
    for (const auto& c : cases) {
        const auto found = symbolSearchMatches(c.query, names, &lineIcons);
        EXPECT_EQ(found, c.expected) << c.query;
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), found.size()) << "listed twice: " << c.query;
    }
}

TEST(DuziSymbolSearch, TheWholeListStartsWithTheMarks)
{
    const auto& all = pickerSymbolNames();
    ASSERT_GT(all.size(), 100u);
    EXPECT_EQ(all[0], "circle.grid.cross.fill");
    EXPECT_EQ(all[8], "vorn.zarariruz");
    // The Adobe mark has no picture to draw: neither listed nor found.
    EXPECT_EQ(std::count(all.begin(), all.end(), "adobe.mark"), 0);
    const auto adobe = symbolSearchMatches("adobe");
    EXPECT_EQ(std::count(adobe.begin(), adobe.end(), "adobe.mark"), 0);
    EXPECT_EQ(symbolSearchMatches("   "), all);
    const auto vorn = symbolSearchMatches("Vorn");
    ASSERT_FALSE(vorn.empty());
    EXPECT_EQ(vorn.front(), "circle.grid.cross.fill");
}

TEST(DuziSymbolPicker, PickAndCancelReportOnceAndClose)
{
    std::vector<std::string> log;
    auto make = [&] {
        return DuziSymbolPicker("lc.star", [&](const std::string& name) { log.push_back("pick " + name); },
                                [&] { log.push_back("close"); });
    };
    {
        auto picker = make();
        picker.finish(std::string("lc.heart"));
        picker.finish(std::string("lc.moon")); // a second report is ignored
        EXPECT_EQ(log, (std::vector<std::string>{"pick lc.heart", "close"}));
    }
    log.clear();
    {
        auto picker = make();
        picker.finish(std::nullopt);
        EXPECT_EQ(log, (std::vector<std::string>{"close"}));
    }
    log.clear();
    {
        // The dimmed page removes the popout without a report: the picker just goes away.
        auto picker = make();
        picker.setQuery("star");
        EXPECT_FALSE(picker.results().empty());
    }
    EXPECT_TRUE(log.empty());

    EXPECT_EQ(DuziSymbolSheetTexts::countLine(0), "0 symbols");
    EXPECT_EQ(DuziSymbolSheetTexts::countLine(1), "1 symbol");
    EXPECT_EQ(DuziSymbolSheetTexts::countLine(2), "2 symbols");
    EXPECT_EQ(DuziSymbolSheetTexts::searchPrompt(1), "Search 1 symbols");
}

} // namespace
} // namespace vorn
