/*
 * Turns a slot into what its form shows: the ordered rows, the texts worked out from the slot, and
 * the entries of the kind and suggestion menus. Everything comes from the arguments and no state
 * is kept, so a caller that changes the slot has to ask again to see new rows or texts. The menus
 * change nothing themselves; picking an entry hands the choice to the caller's callback.
 */
#include "settings/slots/DuziSlotForm.h"

#include "base/Graphemes.h"
#include "model/DuziBrand.h"
#include "model/DuziKeyNames.h"
#include "model/DuziKeystroke.h"
#include "settings/slots/DuziSlotEditor.h"

#include <array>
#include <filesystem>

namespace vorn {

namespace {

// A list of the icon alternatives that have a symbol colour; an alternative not named here gets no
// colour row.
bool iconTakesTint(const DuziIcon& icon)
{
    return std::holds_alternative<DuziIcon::Symbol>(icon.value) || std::holds_alternative<DuziIcon::Flat>(icon.value);
}

// Bits outside the mask are dropped first, so they never reach the modifier names. The keys button
// and the suggestion titles both use this, which keeps their spelling of the same keys alike.
std::string keysText(const DuziKeystroke& keys)
{
    return DuziKeyNames::modifierString(keys.modifiers & DuziKeystroke::deviceIndependentMask) +
           DuziKeyNames::keyString(keys.keyCode);
}

} // namespace

// An app slot with suggestions and a symbol icon gives type, suggestions, target, label, icon,
// iconColour, symbolColour, emptySlot; the same slot as a fan item gives type, target, label.
std::vector<DuziSlotFormRow> slotFormRows(const DuziAction& slot, bool isFanItem, bool hasSuggestions)
{
    using Row = DuziSlotFormRow;
    std::vector<Row> rows{Row::type};
    if (hasSuggestions && !isFanItem) rows.push_back(Row::suggestions);
    // There is no default: a kind without a case would still get the shared rows below, but none
    // of its own.
    switch (slot.kind) {
    case DuziActionKind::empty: return rows; // nothing to label, colour or empty
    case DuziActionKind::app:
    case DuziActionKind::file: rows.push_back(Row::target); break;
    case DuziActionKind::link: rows.push_back(Row::link); break;
    case DuziActionKind::keystroke:
        // The menu command comes first because the keys below it are then only the fallback, as
        // keysRowTitle words it.
        if (slot.smart) rows.push_back(Row::menuCommand);
        rows.push_back(Row::keys);
        break;
    case DuziActionKind::run: rows.push_back(Row::runEditor); break;
    case DuziActionKind::group: rows.push_back(Row::groupSection); break;
    case DuziActionKind::text: rows.push_back(Row::textSection); break;
    case DuziActionKind::cleanKeyboard: rows.push_back(Row::cleanKeyboardNote); break;
    case DuziActionKind::lockScreen: rows.push_back(Row::lockScreenNote); break;
    }
    rows.push_back(Row::label);
    if (isFanItem) return rows;
    rows.push_back(Row::icon);
    rows.push_back(Row::iconColour);
    if (iconTakesTint(slot.icon)) rows.push_back(Row::symbolColour);
    rows.push_back(Row::emptySlot);
    return rows;
}

namespace DuziSlotFormTexts {

std::string targetRowTitle(DuziActionKind kind)
{
    return kind == DuziActionKind::app ? "App" : "File or folder";
}

// "/opt/tool.sh" gives "tool.sh". "/a/b/" has an empty filename, so its parent "/a/b" is asked and
// gives "b". "/" yields nothing either way and is shown as it is.
std::string targetName(const std::string& target)
{
    if (target.empty()) return "Nothing chosen";
    std::string name = std::filesystem::path(target).filename().string();
    // "/a/b/" names its folder, as the file manager shows it.
    if (name.empty()) name = std::filesystem::path(target).parent_path().filename().string();
    return name.empty() ? target : name;
}

std::string keysRowTitle(const DuziAction& slot)
{
    return slot.smart ? "Shortcut if the menu cannot be used" : "Keys to send";
}

std::string keysButtonTitle(const DuziAction& slot, bool recording)
{
    // Recording wins over a stored keystroke, so the old keys are not shown while new ones are
    // awaited.
    if (recording) return "Press the keys…";
    if (!slot.keystroke) return "Record";
    return keysText(*slot.keystroke);
}

// The path "File", "Export" with state 1 reads "File ▸ Export. Made by Vorn, changed by you." A
// slot without a menu command gives an empty text.
std::string menuCommandCaption(const DuziAction& slot)
{
    if (!slot.smart) return {};
    std::string path;
    for (const std::string& title : slot.smart->descriptor.path) {
        if (!path.empty()) path += " ▸ ";
        path += title;
    }
    std::string origin;
    switch (slot.smartState()) {
    case 0: origin = std::string("Made by ") + std::string(DuziBrand::name); break;
    case 1: origin = std::string("Made by ") + std::string(DuziBrand::name) + ", changed by you"; break;
    // Every state other than 0 and 1 counts as the user's own.
    default: origin = "Made by you"; break;
    }
    return path + ". " + origin + ".";
}

std::string suggestionsRowTitle(const std::string& appName)
{
    return "Suggested for " + (appName.empty() ? std::string("this app") : appName);
}

std::string suggestionTitle(const DuziPresetCommand& command)
{
    return command.title + "  " + keysText(DuziKeystroke{command.keyCode, command.modifiers});
}

// Counts user-perceived characters, not bytes, so an accented letter adds one to the count.
std::string textCounter(const std::string& text)
{
    return std::to_string(graphemeCount(text)) + " / " + std::to_string(DuziSlotEditor::textLimit);
}

} // namespace DuziSlotFormTexts

std::vector<DuziGlassMenuItem> kindMenuItems(DuziActionKind current, const std::function<void(DuziActionKind)>& choose)
{
    // The menu offers exactly these kinds in this order; one missing here could not be chosen.
    static constexpr std::array kinds{DuziActionKind::empty,     DuziActionKind::app,   DuziActionKind::file,
                                      DuziActionKind::link,      DuziActionKind::keystroke, DuziActionKind::run,
                                      DuziActionKind::text,      DuziActionKind::group, DuziActionKind::cleanKeyboard,
                                      DuziActionKind::lockScreen};
    std::vector<DuziGlassMenuItem> items;
    for (DuziActionKind kind : kinds) {
        DuziGlassMenuItem item;
        item.title = std::string(title(kind));
        item.checked = kind == current;
        // Both are captured by value because the entry is run after this function has returned.
        item.run = [choose, kind] { choose(kind); };
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<DuziGlassMenuItem> suggestionMenuItems(const std::vector<DuziPresetCommand>& commands,
                                                   const std::function<void(const DuziPresetCommand&)>& apply)
{
    std::vector<DuziGlassMenuItem> items;
    for (const DuziPresetCommand& command : commands) {
        DuziGlassMenuItem item;
        item.title = DuziSlotFormTexts::suggestionTitle(command);
        item.symbol = command.symbol;
        // The command is copied into the entry, so the menu stays valid if the suggestion list is
        // replaced while it is open.
        item.run = [apply, command] { apply(command); };
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace vorn
