#pragma once
// What the program knows about well-known apps and about menus in general: the verified commands of
// apps (keyed by their desktop ids, deb and Flatpak, and by the identifiers they carry elsewhere, all
// compared without regard to case), defaults by kind of app and for terminals, the standard commands,
// and the word lists that drop dangerous menu commands, rank the rest and give each a symbol.
// Shortcuts are stored as written for the primary modifier (⌘); planning translates them
// (DuziPrimaryModifier.h). Lists of this desktop's own apps write Control as such.

#include "apprings/presets/DuziPresetCommand.h"
#include "model/DuziAppCategory.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn {

namespace DuziCommandTables {

inline constexpr std::array<std::string_view, 14> fallbackSymbols{
    "command", "square.grid.2x2", "bolt", "star", "bookmark", "flag", "tag", "paperclip", "pin", "tray",
    "archivebox", "link", "sparkles", "wand.and.stars"
};
inline constexpr std::array<std::string_view, 32> rankingKeywords{
    "hue", "saturation", "exposure", "levels", "curves", "brightness", "contrast", "color", "colour", "filter",
    "transform", "mask", "merge", "group", "duplicate", "select", "fill", "export", "crop", "rotate", "flip",
    "align", "layer", "track", "split", "trim", "render", "record", "play", "zoom", "fit", "snap"
};
inline constexpr std::array<std::string_view, 13> destructiveMenuWords{
    "delete", "quit", "remove", "erase", "empty", "log out", "sign out", "close all", "force", "trash", "clear",
    "reset", "discard"
};
inline constexpr std::array<std::string_view, 10> systemMenuWords{
    "lock screen", "hide ", "services", "settings", "preferences", "about ", "sleep", "shut down", "restart",
    "bring all to front"
};

// One list of verified commands and the identifiers that share it; a terminal's list says so.
struct AppPresetList {
    std::vector<std::string> bundleIDs;
    std::vector<DuziPresetCommand> commands;
    bool isTerminal = false;
};

// Every list of verified commands, in table order: the apps of several desktops, then this desktop's.
const std::vector<AppPresetList>& appPresetLists();
// The list of this identifier, in any letter case; none when the table has no entry.
const AppPresetList* appPresetList(std::string_view bundleID);
// The verified commands of this identifier, in any letter case; none when the table has no entry.
const std::vector<DuziPresetCommand>* appPresetCommands(std::string_view bundleID);
// Whether the table knows the app as a terminal.
bool isTerminalApp(std::string_view bundleID);
// What a terminal's ring gets in place of the standard commands: copy and paste with Shift, tabs,
// windows, find and zoom, as terminals bind them.
const std::vector<DuziPresetCommand>& terminalDefaultCommands();
const std::vector<DuziPresetCommand>& abletonPresetCommands();
// The app's own commands, else the Ableton list for an identifier that starts with "com.ableton.live",
// else an empty list.
const std::vector<DuziPresetCommand>& verifiedCommands(std::string_view bundleID);
// The second tier offered to rings with more than eight seats; empty for most apps.
const std::vector<DuziPresetCommand>& extraPresetCommands(std::string_view bundleID);
const std::vector<DuziPresetCommand>& categoryDefaultCommands(DuziAppCategory category);
const std::vector<DuziPresetCommand>& standardCommands();
const std::vector<DuziPresetCommand>& secondaryStandardCommands();
// Whole menu titles with the symbol each gets, in matching order.
const std::vector<std::pair<std::string, std::string>>& wellKnownMenuTitles();
// Keyword and symbol; the first keyword a title contains wins.
const std::vector<std::pair<std::string, std::string>>& symbolKeywords();

// The symbol of the first keyword the lower-case title contains; none when it holds none.
std::optional<std::string> symbolForTitle(std::string_view lowerTitle);
// How many ranking keywords the lower-cased title contains, each counted once.
int commandScore(std::string_view title);
// The same for a title already normalised.
int commandScoreOfNormalised(std::string_view normalisedTitle);

// "⇧⌘T", "⌃`", "Space", "F11", "⌥Home": a key code and modifier flags; none for text it cannot read.
std::optional<std::pair<std::uint16_t, std::uint64_t>> shortcutOfNotation(std::string_view notation);

} // namespace DuziCommandTables

} // namespace vorn
