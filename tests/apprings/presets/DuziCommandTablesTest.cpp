// The built-in command tables: their sizes, the lists shared between apps, the lookups and the keyword
// rules, and the one translation of their shortcuts to this desktop's primary modifier.
#include "apprings/presets/DuziCommandTables.h"
#include "apprings/presets/DuziKeywordSet.h"
#include "apprings/presets/DuziPrimaryModifier.h"

#include <gtest/gtest.h>

#include <set>

namespace vorn {
namespace {

namespace T = DuziCommandTables;

std::vector<std::string> titles(const std::vector<DuziPresetCommand>& commands)
{
    std::vector<std::string> result;
    for (const auto& command : commands) result.push_back(command.title);
    return result;
}

TEST(CommandTables, CountsAndSharedLists)
{
    std::size_t identifiers = 0, commands = 0;
    for (const auto& list : T::appPresetLists()) {
        identifiers += list.bundleIDs.size();
        commands += list.commands.size();
    }
    EXPECT_EQ(T::appPresetLists().size(), 48u);
    EXPECT_EQ(identifiers, 110u);
    EXPECT_EQ(commands, 363u);
    EXPECT_EQ(T::abletonPresetCommands().size(), 8u);
    EXPECT_EQ(T::extraPresetCommands("com.adobe.Photoshop").size(), 12u);
    EXPECT_EQ(T::standardCommands().size(), 10u);
    EXPECT_EQ(T::secondaryStandardCommands().size(), 8u);
    EXPECT_EQ(T::terminalDefaultCommands().size(), 8u);
    EXPECT_EQ(T::wellKnownMenuTitles().size(), 25u);
    EXPECT_EQ(T::symbolKeywords().size(), 54u);

    const auto* safari = T::appPresetCommands("com.apple.Safari");
    ASSERT_TRUE(safari);
    for (const char* browser : {"com.google.Chrome", "com.brave.Browser", "com.microsoft.edgemac", "org.mozilla.firefox"}) {
        ASSERT_TRUE(T::appPresetCommands(browser)) << browser;
        EXPECT_EQ(*T::appPresetCommands(browser), *safari) << browser;
    }
    EXPECT_EQ(*T::appPresetCommands("com.microsoft.Word"), *T::appPresetCommands("com.apple.iWork.Pages"));
    EXPECT_EQ(T::appPresetCommands("com.tinyspeck.slackmacgap")->front(), T::appPresetCommands("com.hnc.Discord")->front());
    const auto& spotify = *T::appPresetCommands("com.spotify.client");
    const auto& music = *T::appPresetCommands("com.apple.Music");
    EXPECT_TRUE(std::equal(spotify.begin(), spotify.begin() + 5, music.begin()));
    EXPECT_EQ(spotify[5].title, "Shuffle");
}

TEST(CommandTables, ShortcutsReadAsTheirKeyCodesAndFlags)
{
    const std::vector<std::tuple<std::string, std::uint16_t, std::uint64_t>> cases{
        {"\u21e7\u2318T", 17, 0x120000}, {"\u2303`", 50, 0x40000},     {"Space", 49, 0},
        {"\u2318Return", 36, 0x100000},  {"\u2325\u2318Up", 126, 0x180000}, {"F12", 111, 0},
        {"\u21e71", 18, 0x20000},        {"\u2318\\", 42, 0x100000},   {"\u2325\u21e7\u2318B", 11, 0x1a0000},
        {"\u2318.", 47, 0x100000},       {"V", 9, 0},              {"F11", 103, 0},
        {"\u2325Home", 115, 0x80000},    {"\u2303F2", 120, 0x40000}, {"\u21e7F5", 96, 0x20000},
    };
    for (const auto& [notation, code, flags] : cases) {
        const auto shortcut = T::shortcutOfNotation(notation);
        ASSERT_TRUE(shortcut) << notation;
        EXPECT_EQ(shortcut->first, code) << notation;
        EXPECT_EQ(shortcut->second, flags) << notation;
    }
    for (const char* unreadable : {"", "\u2318", "Insert", "F13", "\u2318TT", "\u00e9"}) EXPECT_FALSE(T::shortcutOfNotation(unreadable)) << unreadable;
    // Every table entry was readable, so each command has a real key.
    EXPECT_EQ(T::appPresetCommands("com.microsoft.VSCode")->at(2), (DuziPresetCommand{"Terminal", "terminal", 50, 0x40000}));
}

TEST(CommandTables, LookupsOfVerifiedCommands)
{
    EXPECT_EQ(T::verifiedCommands("com.ableton.live"), T::abletonPresetCommands());
    EXPECT_EQ(T::verifiedCommands("com.ableton.live12"), T::abletonPresetCommands());
    // Ids are compared without regard to case: packages of one app spell them differently.
    EXPECT_EQ(T::verifiedCommands("com.Ableton.live"), T::abletonPresetCommands());
    EXPECT_EQ(T::verifiedCommands("com.apple.safari"), *T::appPresetCommands("com.apple.Safari"));
    EXPECT_EQ(T::extraPresetCommands("COM.ADOBE.PHOTOSHOP"), T::extraPresetCommands("com.adobe.Photoshop"));
    EXPECT_TRUE(T::verifiedCommands("org.example.Unknown").empty());
    EXPECT_TRUE(T::verifiedCommands("").empty());
    EXPECT_TRUE(T::extraPresetCommands("com.adobe.illustrator").empty());
    EXPECT_EQ(titles(T::categoryDefaultCommands(DuziAppCategory::production)),
              (std::vector<std::string>{"Play / Stop", "Undo", "Redo", "Save"}));
    EXPECT_EQ(titles(T::categoryDefaultCommands(DuziAppCategory::playback)), (std::vector<std::string>{"Play / Pause"}));
    for (const auto none : {DuziAppCategory::dj, DuziAppCategory::office, DuziAppCategory::design})
        EXPECT_TRUE(T::categoryDefaultCommands(none).empty());
}

TEST(CommandTables, SymbolForTitleAndCommandScore)
{
    const std::vector<std::pair<std::string, std::optional<std::string>>> symbols{
        {"new tab", "plus"},           {"close tab", "xmark.square"},           {"show sidebar", "sidebar.left"},
        {"zoom in", "lc.circle-plus"}, {"unlock", "lock"},                     {"frobnicate", std::nullopt},
        {"print preview", "printer"},  {"go to line", "arrow.right.circle"},
        // Titles that used to share one picture with another command.
        {"save as", "lc.save-plus"},   {"save with encoding", "lc.file-code"}, {"save/restore session", "lc.folder-sync"},
        {"save all", "lc.file-stack"}, {"detach tab", "macwindow.on.rectangle"}, {"reload", "arrow.triangle.2.circlepath"},
        {"find and replace", "rectangle.2.swap"},
    };
    for (const auto& [title, symbol] : symbols) EXPECT_EQ(T::symbolForTitle(title), symbol) << title;

    const std::vector<std::pair<std::string, int>> scores{
        {"Merge Layers", 2}, {"Play Selection", 2}, {"Select All", 1}, {"About", 0}, {"Hue/Saturation\u2026", 2}};
    for (const auto& [title, score] : scores) EXPECT_EQ(T::commandScore(title), score) << title;
}

TEST(CommandTables, KeywordSetsFindEveryContainedKeywordInOnePass)
{
    const std::vector<std::string_view> words{"zoom in", "zoom", "hide ", "in", "layer"};
    const DuziKeywordSet set(words);
    const std::vector<std::tuple<std::string, int, std::optional<std::size_t>>> cases{
        {"zoom in", 3, 0},          // overlapping keywords all count
        {"zoomin", 2, 1},           // "zoom" and "in", not "zoom in"
        {"hide", 0, std::nullopt},  // the blank belongs to the keyword
        {"hide layers", 2, 2},
        {"layer layer", 1, 4},      // each keyword once
        {"", 0, std::nullopt},
        {"\xff\xfein", 1, 3},       // any bytes
    };
    for (const auto& [text, count, first] : cases) {
        EXPECT_EQ(set.countContained(text), count) << text;
        EXPECT_EQ(set.firstContained(text), first) << text;
        EXPECT_EQ(set.containsAny(text), count > 0) << text;
    }
    EXPECT_THROW(DuziKeywordSet(std::vector<std::string_view>{""}), std::logic_error);
}

TEST(CommandTables, CommandBecomesControlUnlessControlIsAlreadyHeld)
{
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> cases{
        {commandFlag, controlFlag},                                    // ⌘S → Ctrl+S
        {commandFlag | shiftFlag, controlFlag | shiftFlag},            // ⇧⌘Z → Ctrl+Shift+Z
        {commandFlag | optionFlag, controlFlag | optionFlag},          // ⌥⌘F
        {commandFlag | controlFlag, commandFlag | controlFlag},        // ⌃⌘F stays as written
        {controlFlag, controlFlag},                                    // ⌃` stays
        {shiftFlag, shiftFlag},                                        // ⇧A
        {0, 0},                                                        // a plain key
    };
    for (const auto& [stored, here] : cases) EXPECT_EQ(withPrimaryModifier(stored), here) << std::hex << stored;
}

} // namespace
} // namespace vorn
