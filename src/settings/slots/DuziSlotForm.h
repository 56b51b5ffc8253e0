#pragma once
// The rows of the slot editor's form as plain values: which rows a slot of each kind shows (the fan
// item of a group slot leaves out the suggestions and the icon block), and the texts of the rows
// that are worked out from the slot: the kind menu, the suggestions menu, the chosen target's name,
// the keys button and the caption of a menu command.

#include "apprings/presets/DuziPresetCommand.h"
#include "model/DuziAction.h"
#include "kit/DuziGlassMenuItem.h"

#include <functional>
#include <string>
#include <vector>

namespace vorn {

enum class DuziSlotFormRow {
    type,
    suggestions,
    target,       // "App" or "File or folder": the chosen name and "Choose…"
    link,
    menuCommand,
    keys,
    runEditor,
    groupSection,
    textSection,
    cleanKeyboardNote,
    lockScreenNote,
    label,
    icon,
    iconColour,
    symbolColour,
    emptySlot,
};

// The rows in order, top to bottom (dividers are the view's).
std::vector<DuziSlotFormRow> slotFormRows(const DuziAction& slot, bool isFanItem, bool hasSuggestions);

namespace DuziSlotFormTexts {

inline constexpr const char* cleanKeyboardNote =
    "Locks every key until you press Unlock on the card that appears. The mouse still works. Choose this seat "
    "again to unlock as well.";
inline constexpr const char* lockScreenNote =
    "Locks the computer's screen, the same as the desktop's own lock. It needs the Accessibility permission, like "
    "any slot that sends keys.";
inline constexpr const char* textPlaceholder = "Up to 30 characters";
inline constexpr const char* linkPlaceholder = "example.com";

// "App" for an app slot, "File or folder" for a file slot.
std::string targetRowTitle(DuziActionKind kind);
// The target's last path component with its extension, or "Nothing chosen".
std::string targetName(const std::string& target);
// "Keys to send", or "Shortcut if the menu cannot be used" when the slot carries a menu command.
std::string keysRowTitle(const DuziAction& slot);
// "Press the keys…" while recording, else the keystroke's text, else "Record".
std::string keysButtonTitle(const DuziAction& slot, bool recording);
// The menu path joined by " ▸ ", ". ", and who made it ("Made by Vorn", "…, changed by you", "Made by you").
std::string menuCommandCaption(const DuziAction& slot);
// "Suggested for " and the app's name, or "this app".
std::string suggestionsRowTitle(const std::string& appName);
// A suggestion's menu title: the command's title, two spaces, its keys.
std::string suggestionTitle(const DuziPresetCommand& command);
// "12 / 30": the text's characters against the limit.
std::string textCounter(const std::string& text);

} // namespace DuziSlotFormTexts

// The ten kind items in declaration order, the slot's own checked.
std::vector<DuziGlassMenuItem> kindMenuItems(DuziActionKind current, const std::function<void(DuziActionKind)>& choose);
// One item per suggested command, in list order.
std::vector<DuziGlassMenuItem> suggestionMenuItems(const std::vector<DuziPresetCommand>& commands,
                                                   const std::function<void(const DuziPresetCommand&)>& apply);

} // namespace vorn
