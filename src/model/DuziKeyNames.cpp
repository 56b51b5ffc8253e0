/*
 * Turns stored key codes and modifier bits into readable shortcut names, and splits such a name
 * back into key caps. A key is looked up in the fixed table first, then in the keyboard layout,
 * and falls back to its number. The layout is one process-wide pointer behind a mutex; the
 * overloads without a layout argument fetch it for each call and pass it to those that take one.
 */
#include "model/DuziKeyNames.h"

#include "model/DuziText.h"

#include <array>
#include <mutex>
#include <utility>
#include <vector>

namespace vorn::DuziKeyNames {
namespace {

// Keys with a name of their own, written as Linux desktops write them in shortcuts. The codes are the
// stored (Mac) key codes; the names are those of the PC keys in the same place (the Mac Help key is
// where PC keyboards have Insert).
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 37> kSpecialKeys{{
    {36, "Return"},  {48, "Tab"},       {49, "Space"},     {51, "Backspace"}, {117, "Delete"},
    {53, "Esc"},     {115, "Home"},     {119, "End"},      {116, "Page Up"},  {121, "Page Down"},
    {123, "Left"},   {124, "Right"},    {126, "Up"},       {125, "Down"},     {76, "Keypad Enter"},
    {114, "Insert"},
    {122, "F1"},  {120, "F2"},  {99, "F3"},   {118, "F4"},  {96, "F5"},   {97, "F6"},
    {98, "F7"},   {100, "F8"},  {101, "F9"},  {109, "F10"}, {103, "F11"}, {111, "F12"},
    {105, "F13"}, {107, "F14"}, {113, "F15"}, {106, "F16"}, {64, "F17"},  {79, "F18"},
    {80, "F19"},  {90, "F20"},
    {108, "Print"},
}};

// The stored flag bits (control, option, shift, command) and the names of the keys they stand for.
constexpr std::array<std::pair<std::uint64_t, std::string_view>, 4> kModifiers{{
    {0x40000, "Ctrl"},
    {0x80000, "Alt"},
    {0x20000, "Shift"},
    {0x100000, "Super"},
}};

// Guards the pointer below, not the layout it points to, which callers read after the lock is
// released.
std::mutex layoutMutex;
std::shared_ptr<const KeyboardLayout> installedLayout;

} // namespace

std::optional<std::string_view> specialKeyName(std::uint16_t keyCode)
{
    for (const auto& [code, name] : kSpecialKeys)
        if (code == keyCode) return name;
    return std::nullopt;
}

// Output follows table order, not bit order: 0x120000 gives "Shift+Super+".
std::string modifierString(std::uint64_t flags)
{
    std::string names;
    for (const auto& [flag, name] : kModifiers)
        if (flags & flag) names.append(name).append("+");
    return names;
}

std::vector<std::string> caps(const std::string& combination)
{
    std::vector<std::string> parts;
    std::string_view rest = combination;
    bool matched = true;
    // Strips one modifier per pass and restarts at the top of the table, so modifiers are found in
    // whatever order the text has them.
    while (matched) {
        matched = false;
        for (const auto& [flag, name] : kModifiers) {
            const std::size_t length = name.size() + 1;
            // The strict ">" leaves at least one character for the key: "Ctrl++" splits into
            // "Ctrl" and "+", while "Ctrl+" alone stays one cap.
            if (rest.size() > length && rest.substr(0, name.size()) == name && rest[name.size()] == '+') {
                parts.emplace_back(name);
                rest.remove_prefix(length);
                matched = true;
                break;
            }
        }
    }
    if (!rest.empty()) parts.emplace_back(rest);
    return parts;
}

std::optional<std::string> layoutKeyName(std::uint16_t keyCode, const KeyboardLayout* layout)
{
    if (!layout) return std::nullopt;
    auto text = layout->textForKey(keyCode);
    if (!text || duzi_text::trimmed(*text, true).empty()) return std::nullopt;
    return text;
}

std::optional<std::string> layoutKeyName(std::uint16_t keyCode)
{
    // This shared pointer keeps the layout alive during the lookup, even if setKeyboardLayout
    // replaces it meanwhile.
    const auto layout = keyboardLayout();
    return layoutKeyName(keyCode, layout.get());
}

std::string keyString(std::uint16_t keyCode, const KeyboardLayout* layout)
{
    // The fixed name must come first: a key that types white space, such as Space, is rejected by
    // layoutKeyName and would end up as "Key 49".
    if (auto special = specialKeyName(keyCode)) return std::string(*special);
    if (auto typed = layoutKeyName(keyCode, layout)) return duzi_text::upperCased(*typed);
    return "Key " + std::to_string(keyCode);
}

std::string keyString(std::uint16_t keyCode)
{
    const auto layout = keyboardLayout();
    return keyString(keyCode, layout.get());
}

std::string display(std::uint16_t keyCode, std::uint64_t flags) { return modifierString(flags) + keyString(keyCode); }

void setKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout)
{
    std::lock_guard lock(layoutMutex);
    installedLayout = std::move(layout);
}

std::shared_ptr<const KeyboardLayout> keyboardLayout()
{
    std::lock_guard lock(layoutMutex);
    return installedLayout;
}

} // namespace vorn::DuziKeyNames
