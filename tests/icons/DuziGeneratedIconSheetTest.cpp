/*
 * Drives the generated-icon sheet without any user interface and checks what it offers and what it
 * reports back. Each test builds a sheet with recording callbacks, usually feeds it candidates
 * through load(), picks tiles or chips, and reads the titles, the choice and the log. Loading and
 * picking change only the sheet's own state. The log gets an entry when pressPrimary() or cancel()
 * runs, so its content shows which outcome the caller would act on.
 */
#include "icons/DuziGeneratedIconSheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {
namespace {

using Choice = DuziGeneratedIconSheet::Choice;

// The callbacks capture this, so a Calls object must stay in place and outlive the sheet. The
// tests declare it before the sheet, which makes it the later of the two to be destroyed.
struct Calls {
    std::vector<std::string> log;
    DuziGeneratedIconCallbacks callbacks()
    {
        // The initialiser is positional: traced, coloured trace, designed with its name, keep,
        // cancel. Four of the five lambdas have the same signature, so swapping two of them would
        // still compile and only the logged words would tell.
        return {[this] { log.push_back("traced"); }, [this] { log.push_back("colour"); },
                [this](const std::string& name) { log.push_back("designed " + name); },
                [this] { log.push_back("keep"); }, [this] { log.push_back("cancel"); }};
    }
};

DuziGeneratedIconSheet sheetFor(Calls& calls, DuziIcon current = DuziIcon::file("/a.desktop"), std::string name = "Editor")
{
    return DuziGeneratedIconSheet("/a.desktop", std::move(name), std::move(current), calls.callbacks());
}

// Folds title and selection into one string, so a single comparison covers tile order, presence
// and selection. A selected app tile reads "App icon*".
std::vector<std::string> tileTitles(const DuziGeneratedIconSheet& sheet)
{
    std::vector<std::string> titles;
    for (const auto& tile : sheet.tiles()) titles.push_back(tile.title + (tile.selected ? "*" : ""));
    return titles;
}

TEST(DuziGeneratedIconSheet, LoadedStatesByTraceQualityAndSuggestions)
{
    struct Case {
        const char* name;
        DuziGeneratedIconCandidates found;
        std::vector<std::string> tiles;
        Choice choice;
        bool message;
        bool chips;
    };
    // The number in each candidate set is the trace quality: 0 is poor, 1 fair, 2 good and 3
    // unknown. Only 0 hides both trace tiles when a trace was found. A suggestion wins the
    // selection over a trace, a trace wins over the app icon, and the message appears only when
    // the app icon is the sole tile. Chips need at least two suggestions, because one leaves
    // nothing to choose between.
    const std::vector<Case> cases{
        {"designed and a good trace", {true, true, true, 2, {"pen", "pencil"}},
         {"App icon", "Designed symbol*", "Traced from icon", "Traced, in colour"}, Choice::designed, false, true},
        {"one suggestion", {true, false, false, 3, {"pen"}}, {"App icon", "Designed symbol*"}, Choice::designed, false, false},
        {"fair trace only", {true, true, true, 1, {}},
         {"App icon", "Traced from icon*", "Traced, in colour"}, Choice::traced, false, false},
        {"trace of unknown quality", {true, true, false, 3, {}},
         {"App icon", "Traced from icon*", "Traced, in colour"}, Choice::traced, false, false},
        {"poor trace", {true, true, true, 0, {}}, {"App icon*"}, Choice::app, true, false},
        {"nothing at the path", {false, false, false, 3, {}}, {"App icon*"}, Choice::app, true, false},
        {"poor trace but a suggestion", {false, true, true, 0, {"pen"}}, {"App icon", "Designed symbol*"}, Choice::designed, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls calls;
        auto sheet = sheetFor(calls);
        EXPECT_FALSE(sheet.showsNoSymbolMessage()) << "never before loading";
        EXPECT_EQ(tileTitles(sheet), std::vector<std::string>{"App icon*"});
        sheet.load(c.found);
        EXPECT_EQ(tileTitles(sheet), c.tiles);
        EXPECT_EQ(sheet.choice(), c.choice);
        EXPECT_EQ(sheet.showsNoSymbolMessage(), c.message);
        EXPECT_EQ(sheet.showsChips(), c.chips);
        // Load selects a tile by itself, yet that must not count as the user accepting it.
        EXPECT_TRUE(calls.log.empty());
    }
}

TEST(DuziGeneratedIconSheet, OnlyTheFirstFourSuggestionsAreShownAsChips)
{
    Calls calls;
    auto sheet = sheetFor(calls);
    // Suggestions arrive without a prefix and come back as "lc." names. The fifth, "quill", is
    // dropped.
    sheet.load({true, false, false, 3, {"pen-tool", "pencil", "brush", "feather", "quill"}});
    ASSERT_EQ(sheet.matches(), (std::vector<std::string>{"lc.pen-tool", "lc.pencil", "lc.brush", "lc.feather"}));
    const auto chips = sheet.chips();
    // The spoken label loses the "lc." prefix and its hyphens become spaces.
    EXPECT_EQ(chips[0].accessibilityLabel, "pen tool");
    EXPECT_TRUE(chips[0].selected);
    EXPECT_FALSE(chips[1].selected);
    EXPECT_EQ(sheet.tiles()[1].subtitle, "Best match");
}

TEST(DuziGeneratedIconSheet, PickingChipsMovesTheDesignedSymbolAndTheFirstClearsThePick)
{
    Calls calls;
    auto sheet = sheetFor(calls);
    sheet.load({true, true, true, 2, {"pen", "pencil", "brush"}});
    sheet.pickTile(Choice::traced);
    // A chip picked while a trace is selected also switches the choice back to the designed
    // symbol.
    sheet.pickChip("lc.brush");
    EXPECT_EQ(sheet.choice(), Choice::designed);
    EXPECT_EQ(sheet.designedName(), "lc.brush");
    // "Best match" belongs to the first suggestion only, so the subtitle is empty while "lc.brush"
    // is the designed symbol.
    EXPECT_FALSE(sheet.tiles()[1].subtitle);
    EXPECT_TRUE(sheet.chips()[2].selected);
    sheet.pickChip("lc.pen");
    EXPECT_EQ(sheet.designedName(), "lc.pen");
    EXPECT_EQ(sheet.tiles()[1].subtitle, "Best match");
    EXPECT_TRUE(sheet.chips()[0].selected);
    sheet.pressPrimary();
    EXPECT_EQ(calls.log, std::vector<std::string>{"designed lc.pen"});
}

TEST(DuziGeneratedIconSheet, PrimaryButtonByChoice)
{
    struct Case {
        Choice choice;
        DuziIcon current;
        std::string title;
        std::string call;
    };
    // For the app choice the title depends on the current icon. A file icon reads "Keep", even one
    // from another path, while a symbol, a flat trace or an image reads "Back". Both titles lead
    // to the same keep callback.
    const std::vector<Case> cases{
        {Choice::app, DuziIcon::file("/a.desktop"), "Keep the app icon", "keep"},
        {Choice::app, DuziIcon::file("/elsewhere.desktop"), "Keep the app icon", "keep"},
        {Choice::app, DuziIcon::symbol("lc.pen"), "Back to the app icon", "keep"},
        {Choice::app, DuziIcon::flat("/a.desktop"), "Back to the app icon", "keep"},
        {Choice::app, DuziIcon::image({1}), "Back to the app icon", "keep"},
        {Choice::designed, DuziIcon::file("/a.desktop"), "Use designed symbol", "designed lc.pen"},
        {Choice::traced, DuziIcon::file("/a.desktop"), "Use traced symbol", "traced"},
        {Choice::tracedColour, DuziIcon::file("/a.desktop"), "Use coloured trace", "colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A new log for each row lets the final comparison prove that exactly one callback ran.
        Calls calls;
        auto sheet = sheetFor(calls, c.current);
        sheet.load({true, true, true, 2, {"pen"}});
        sheet.pickTile(c.choice);
        EXPECT_EQ(sheet.primaryTitle(), c.title);
        EXPECT_TRUE(sheet.primaryEnabled());
        sheet.pressPrimary();
        EXPECT_EQ(calls.log, std::vector<std::string>{c.call});
    }
}

TEST(DuziGeneratedIconSheet, JustOpenedOffersTheAppIconAndDisabledChoicesDoNothing)
{
    Calls calls;
    // load() is not called here, so the app icon is the only tile, and the button title comes from
    // the current symbol.
    auto sheet = sheetFor(calls, DuziIcon::symbol("lc.pen"));
    EXPECT_EQ(sheet.choice(), Choice::app);
    EXPECT_EQ(sheet.primaryTitle(), "Back to the app icon");
    EXPECT_TRUE(sheet.primaryEnabled());
    // Tiles that are not shown cannot be picked, so Return never calls with nothing to give.
    sheet.pickTile(Choice::designed);
    sheet.pickTile(Choice::traced);
    EXPECT_EQ(sheet.choice(), Choice::app);
    sheet.cancel();
    EXPECT_EQ(calls.log, std::vector<std::string>{"cancel"});
}

TEST(DuziGeneratedIconSheet, TitleNamesTheAppOrThisApp)
{
    Calls calls;
    // An empty name falls back to "this app" instead of leaving a gap at the end of the title.
    EXPECT_EQ(sheetFor(calls, DuziIcon::file("/a"), "").sheetTitle(), "Symbol for this app");
    EXPECT_EQ(sheetFor(calls, DuziIcon::file("/a"), "Text Editor").sheetTitle(), "Symbol for Text Editor");
}

} // namespace
} // namespace vorn
