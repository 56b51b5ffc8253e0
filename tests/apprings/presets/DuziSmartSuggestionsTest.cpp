// Which menu items may become buttons, how they score, their titles and symbols, and the pick for the
// free seats of a ring.
#include "apprings/presets/DuziSmartSuggestions.h"
#include "apprings/presets/DuziPrimaryModifier.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Builds a pressable item. Without a key, code and modifiers are ignored and the descriptor keeps
// no shortcut. A key with std::nullopt modifiers gives an item whose modifiers were not reported,
// which the last suggestions test relies on.
DuziMenuItemSnapshot item(std::vector<std::string> path, std::optional<char> key = std::nullopt, std::uint16_t code = 0,
                          std::optional<std::uint64_t> modifiers = controlFlag, bool enabled = true)
{
    DuziMenuItemSnapshot made;
    made.descriptor.bundleID = "org.example.App";
    made.descriptor.path = std::move(path);
    if (key) {
        made.descriptor.keyChar = std::string(1, *key);
        made.descriptor.keyCode = code;
        made.descriptor.keyModifiers = modifiers;
    }
    made.isEnabled = enabled;
    made.canPress = true;
    return made;
}

// Each item is paired with the one reason expected for it, and std::nullopt means it may become a
// button. Several rows are near misses: a pair of quotation marks excludes an item but the single
// inch mark in 5" does not, and "About" is refused under "Safari" but allowed under "Help2". The
// two PDF rows differ just in being enabled.
TEST(SmartSuggestions, ExclusionRulesInTheirOrder)
{
    const std::string unsafe = "could remove something or belongs to the Mac";
    const std::vector<std::pair<DuziMenuItemSnapshot, std::optional<std::string>>> cases{
        {item({"Nope"}), "not in a menu"},
        {item({"Window", "Bring All to Front"}), "a Window or Help command"},
        {item({"Help", "Search"}), "a Window or Help command"},
        {item({"File", " \u2026 "}), "no title"},
        {item({"File", "Open \u201cReport.txt\u201d"}), "its title names one of the person's own items"},
        {item({"File", "Open \"a\" and \"b\""}), "its title names one of the person's own items"},
        {item({"File", "Open 5\" Disk"}), std::nullopt},
        {item({"View", "Hide Toolbar"}), unsafe},
        {item({"Safari", "About Safari"}), unsafe},
        {item({"Help2", "About"}), std::nullopt},
        {item({"View", "Enter Full Screen"}), "a command of macOS itself"},
        {item({"Edit", "Speech", "Start Speaking"}), "in a menu macOS provides"},
        {item({"Edit", "Remove", "Duplicates"}), "in a menu that removes, resets or lists recent things"},
        {item({"File", "Open Recent", "Notes.txt"}), "in a menu that removes, resets or lists recent things"},
        {item({"Go", "History", "Home"}), "in a menu of the person's own things"},
        {item({"File", "Export", "PDF\u2026"}, std::nullopt, 0, std::nullopt, false), "not available right now"},
        {item({"File", "Export", "PDF\u2026"}), std::nullopt},
    };
    // The joined path is printed on failure, since the reasons alone repeat and would not tell
    // which row failed.
    for (const auto& [entry, reason] : cases) {
        std::string path;
        for (const auto& title : entry.descriptor.path) path += title + " > ";
        EXPECT_EQ(exclusionReason(entry), reason) << path;
    }
}

TEST(SmartSuggestions, ScoresTitlesAndSymbols)
{
    // Key code 45 is the same for all scores and plays no part when the key is missing, so the
    // differences come from path, key and modifiers.
    const auto score = [](std::vector<std::string> path, std::optional<char> key, std::optional<std::uint64_t> modifiers) {
        return suggestionScore(item(std::move(path), key, 45, modifiers).descriptor);
    };
    // The scores read against this 67: one menu level more costs 2 (65), adding shift costs 3
    // (64), and having no shortcut costs 13 (54). Unknown words still score 12, while the Help
    // menu gives -100.
    EXPECT_EQ(score({"File", "New Window"}, 'n', controlFlag), 67);
    EXPECT_EQ(score({"File", "Windows", "New Window"}, 'n', controlFlag), 65);
    EXPECT_EQ(score({"File", "New Window"}, 'n', controlFlag | shiftFlag), 64);
    EXPECT_EQ(score({"File", "New Window"}, std::nullopt, std::nullopt), 54);
    EXPECT_EQ(score({"Frobs", "Twiddle"}, std::nullopt, std::nullopt), 12);
    EXPECT_EQ(score({"Help", "Twiddle"}, std::nullopt, std::nullopt), -100);

    // A parent "New" is put before "Tab" but not doubled when the title already starts with it,
    // and "Zoom" is not put before "In". Both the ellipsis character and three dots are dropped.
    // An empty path must give an empty title.
    const std::vector<std::pair<std::vector<std::string>, std::string>> titles{
        {{"File", "New", "Tab"}, "New Tab"},        {{"File", "New", "New Tab"}, "New Tab"},
        {{"File", "Export", "PDF\u2026"}, "Export PDF"}, {{"View", "Zoom", "In"}, "In"},
        {{"File", "Save As..."}, "Save As"},         {{}, ""},
    };
    for (const auto& [path, title] : titles) EXPECT_EQ(suggestionTitle(item(path).descriptor), title) << title;

    EXPECT_EQ(symbolHash("abc"), 30818);
    // "Frobnicate" matches no title rule, so this covers the choice made without help from the
    // title. The three lines below pass the key "x" and take their symbol from the title.
    EXPECT_EQ(suggestionSymbol("Frobnicate", "abc"), "bookmark");
    EXPECT_EQ(suggestionSymbol("New Tab", "x"), "plus.square.on.square");  // a well-known title
    EXPECT_EQ(suggestionSymbol("Duplicate Layer", "x"), "square.stack");   // a title word
    EXPECT_EQ(suggestionSymbol("Print Preview", "x"), "printer");          // a symbol keyword
}

// Reduces suggestions to their titles, so that one comparison checks both which were picked and in
// what order.
std::vector<std::string> titlesOf(const std::vector<DuziSmartSuggestion>& suggestions)
{
    std::vector<std::string> result;
    for (const auto& suggestion : suggestions) result.push_back(suggestion.title);
    return result;
}

TEST(SmartSuggestions, PicksSpreadOverKindsAndAvoidWhatTheRingHas)
{
    DuziMenuSnapshot snapshot;
    snapshot.bundleID = "org.example.App";
    // The scores beside the items explain the order expected below. New Tab leads with 69, and
    // taking it lowers New Window from 67 to 58, so Find at 59 overtakes it.
    snapshot.items = {
        item({"File", "New Tab"}, 't', 17),     // 69
        item({"File", "New Window"}, 'n', 45),  // 67, 58 once a "new" is taken
        item({"File", "Find"}, 'f', 3),         // 59
        item({"Edit", "Find\u2026"}, 'g', 5),   // the same title as File › Find
        item({"Edit", "Copy"}, 'c', 8),
        item({"Window", "Zoom"}, 'z', 6),
    };
    const auto chosen = smartSuggestions(snapshot, {}, {}, {}, 10);
    // Four results for a limit of 10: the second Find repeats a title already taken, and Zoom sits
    // in the Window menu, which is excluded.
    EXPECT_EQ(titlesOf(chosen), (std::vector<std::string>{"New Tab", "Find", "New Window", "Copy"}));
    // The lowered 58 served the ranking alone, and the suggestion reports its own score.
    EXPECT_EQ(chosen[2].score, 67); // unpenalised
    EXPECT_EQ(chosen[0].symbol, "plus.square.on.square");

    // A limit of zero or less gives an empty list, even though the snapshot has candidates.
    EXPECT_TRUE(smartSuggestions(snapshot, {}, {}, {}, 0).empty());
    EXPECT_TRUE(smartSuggestions(snapshot, {}, {}, {}, -3).empty());
    EXPECT_EQ(titlesOf(smartSuggestions(snapshot, {}, {}, {}, 1)), (std::vector<std::string>{"New Tab"}));
    // Keys excluded, shortcuts and titles on the ring.
    const auto avoided = smartSuggestions(snapshot, {snapshot.items[0].descriptor.availabilityKey()}, {{45, controlFlag}}, {"copy"}, 10);
    // New Tab falls to its key, New Window to shortcut 45 with control, and Copy to the title
    // "copy", which shows that ring titles are passed in lower case. Find is what remains.
    EXPECT_EQ(titlesOf(avoided), (std::vector<std::string>{"Find"}));
    // An item without modifiers stands for the primary modifier alone.
    DuziMenuSnapshot bare;
    bare.items = {item({"File", "Save"}, 's', 1, std::nullopt)};
    // Save has key code 1 and no modifiers. Control with key 1 on the ring therefore blocks it,
    // whereas command with the same key is a different shortcut and leaves one suggestion.
    EXPECT_TRUE(smartSuggestions(bare, {}, {{1, controlFlag}}, {}, 5).empty());
    EXPECT_EQ(smartSuggestions(bare, {}, {{1, commandFlag}}, {}, 5).size(), 1u);
}

} // namespace
} // namespace vorn
