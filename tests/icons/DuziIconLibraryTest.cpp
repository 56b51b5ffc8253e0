/*
 * Checks the built-in symbol set: its order, its outlines, its search and the reader that loads it
 * from JSON. Entries come from a document, followed by two groups added in code, and an index maps
 * names without the "lc." prefix to positions in that list. Paths, search results and the model's
 * symbol lists are then looked up by name, so the tests pin exact names and positions. Adding,
 * removing or reordering symbols means updating those numbers.
 */
#include "icons/DuziIconLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {
namespace {

namespace lib = DuziIconLibrary;

// Limits the count to the list's size, so a short result fails the comparison instead of reading
// past the end.
std::vector<std::string> firstOf(const std::vector<std::string>& names, std::size_t count)
{
    return {names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(count, names.size()))};
}

TEST(DuziIconLibrary, HoldsTheWholeSetInOrder)
{
    const auto names = lib::allSymbolNames();
    // The total is 797 entries from the document, at positions 0 to 796, then 19 app symbols at
    // 797 to 815, then 7 design glyphs: 797 + 19 + 7 = 823.
    ASSERT_EQ(names.size(), 823u);
    EXPECT_EQ(firstOf(names, 3), (std::vector<std::string>{"lc.shield", "lc.book-open", "lc.camera"}));
    EXPECT_EQ(names[796], "lc.archive-x");
    EXPECT_EQ(names[797], "lc.app-finder");
    EXPECT_EQ(names[815], "lc.app-claude");
    EXPECT_EQ(std::vector<std::string>(names.end() - 7, names.end()), lib::designGlyphNames());
    EXPECT_EQ(lib::index().size(), 823u); // no name twice

    const auto& globe = lib::entries()[lib::index().at("globe")];
    EXPECT_EQ(globe.words, "world browser language translate");
    ASSERT_EQ(globe.nodes.size(), 3u);
    EXPECT_EQ(globe.nodes[0].kind, "circle");
    EXPECT_EQ(std::get<std::string>(globe.nodes[1].attributes.at("d")), "M12 2a14.5 14.5 0 0 0 0 20 14.5 14.5 0 0 0 0-20");
    EXPECT_EQ(lib::entries()[lib::index().at("circle-slash")].words, "diameter zero \u00d8 nothing null void");
}

TEST(DuziIconLibrary, EveryDrawnEntryStaysInsideItsSquare)
{
    // Entries without nodes are still known names, so they must return a path, only an empty one.
    // For the rest, half a unit of slack is allowed around a square from 0 to 24.
    for (const auto& entry : lib::entries()) {
        const auto path = lib::path(entry.name);
        ASSERT_TRUE(path) << entry.name;
        if (entry.nodes.empty()) {
            EXPECT_TRUE(path->isEmpty()) << entry.name;
            continue;
        }
        EXPECT_FALSE(path->isEmpty()) << entry.name;
        const Box box = path->controlBounds();
        EXPECT_GE(box.x, -0.5) << entry.name;
        EXPECT_GE(box.y, -0.5) << entry.name;
        EXPECT_LE(box.x + box.width, 24.5) << entry.name;
        EXPECT_LE(box.y + box.height, 24.5) << entry.name;
    }
}

TEST(DuziIconLibrary, SearchesNamesBeforeKeywords)
{
    // A query of nothing but white space finds nothing, rather than the whole set.
    EXPECT_TRUE(lib::search(" \n\t ").empty());
    EXPECT_EQ(firstOf(lib::search("zap"), 4),
              (std::vector<std::string>{"lc.zap", "lc.plug-zap", "lc.zap-off", "lc.database-zap"}));
    // The query is trimmed and matched without regard to case.
    EXPECT_EQ(firstOf(lib::search(" Music "), 4),
              (std::vector<std::string>{"lc.keyboard-music", "lc.file-music", "lc.list-music", "lc.app-music"}));
    const auto chrome = lib::search("chrome");
    // Gives a name's position in the results, or the result size when it is absent. That is why
    // the second comparison below also proves that both names were found.
    const auto at = [&](const char* name) { return std::find(chrome.begin(), chrome.end(), name) - chrome.begin(); };
    EXPECT_LT(at("lc.app-chrome"), at("lc.duzi-chrome"));
    EXPECT_LT(at("lc.duzi-chrome"), static_cast<std::ptrdiff_t>(chrome.size()));
    EXPECT_EQ(lib::search("vorn"), lib::designGlyphNames());
    // The keyword holds the capital letter and the query the small one, so ignoring case has to
    // work beyond ASCII.
    const auto slash = lib::search("\u00f8");
    EXPECT_NE(std::find(slash.begin(), slash.end(), "lc.circle-slash"), slash.end());
    EXPECT_EQ(lib::search("app store"), std::vector<std::string>{"lc.app-app-store"});
    // The match may lie inside a word: "ark" is the end of "bookmark".
    const auto ark = lib::search("ark");
    EXPECT_NE(std::find(ark.begin(), ark.end(), "lc.bookmark"), ark.end());
}

TEST(DuziIconLibrary, PathsByNameWithOnePrefix)
{
    ASSERT_TRUE(lib::path("zap"));
    // One "lc." prefix is optional and ignored. Only one is removed, so a doubled prefix is an
    // unknown name.
    EXPECT_EQ(lib::path("zap"), lib::path("lc.zap"));
    EXPECT_FALSE(lib::path("lc.lc.zap"));
    EXPECT_FALSE(lib::path("no-such-icon"));
    ASSERT_TRUE(lib::path("lc.duzi-halo"));
    EXPECT_TRUE(lib::path("lc.duzi-halo")->isEmpty());
    // Elements keep their own sub-paths: the globe's circle, then its two paths.
    const auto globe = lib::path("globe");
    ASSERT_TRUE(globe);
    // Each sub-path begins with a move, so counting moves shows whether the elements were kept
    // apart: one for the circle and one for each path make three.
    EXPECT_EQ(std::count_if(globe->elements().begin(), globe->elements().end(),
                            [](const PathElement& e) { return e.verb == PathElement::Verb::move; }),
              3);
    EXPECT_EQ(lib::resolvedSymbolName("folder.fill"), "lc.folder");
    EXPECT_EQ(lib::resolvedSymbolName("folder"), "folder");
}

TEST(DuziIconLibrary, ReadsOnlyWellFormedDocuments)
{
    EXPECT_TRUE(lib::loadEntries("not json").empty());
    EXPECT_TRUE(lib::loadEntries("{\"a\": 1}").empty());
    // One item that is not an array rejects the whole document, including the valid entry before
    // it. A rejected document also gets none of the symbols added in code.
    EXPECT_TRUE(lib::loadEntries("[[\"a\",\"b\",[]], 5]").empty());
    // Inside an accepted document faults are dropped one by one. Entry "a" loses its "bad" node
    // and keeps two, the entry without a node list and the one with a number for a name are
    // skipped, and "c" is kept although its node list is empty.
    const auto set = lib::loadEntries(R"([["a","w",[["path",{"d":"M0 0L1 1"}],["bad"],["circle",{"r":2}]]],
                                          ["b","w"], [1,"w",[]], ["c","w",[]]])");
    // The two surviving entries come first, followed by the 19 and 7 added in code.
    ASSERT_EQ(set.size(), 2u + 19 + 7);
    EXPECT_EQ(set[0].name, "a");
    ASSERT_EQ(set[0].nodes.size(), 2u);
    EXPECT_EQ(std::get<double>(set[0].nodes[1].attributes.at("r")), 2);
    EXPECT_EQ(set[1].name, "c");
    EXPECT_EQ(set[2].name, "app-finder");
    // A number read from JSON stays a double, while circleNode() writes its centre as text, with
    // ".0" for whole values.
    EXPECT_EQ(std::get<std::string>(lib::circleNode(6, 10.5, 3).attributes.at("cx")), "6.0");
    EXPECT_EQ(std::get<std::string>(lib::circleNode(6, 10.5, 3).attributes.at("cy")), "10.5");
}

TEST(DuziIconLibrary, FeedsTheModelsSymbolLists)
{
    const auto found = lib::symbolSearch("zap");
    EXPECT_NE(std::find(found.begin(), found.end(), "lc.zap"), found.end());
    const auto choices = lib::ringSymbolChoices();
    EXPECT_NE(std::find(choices.begin(), choices.end(), "lc.duzi-solaris"), choices.end());
    // A lower bound, unlike the exact count above, so small changes to the set do not break this
    // check.
    EXPECT_GT(choices.size(), 800u);
}

} // namespace
} // namespace vorn
