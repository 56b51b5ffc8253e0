#include "model/DuziKeyNames.h"

#include "model/DuziText.h"

#include <array>
#include <mutex>
#include <utility>

namespace vorn::DuziKeyNames {
namespace {

constexpr std::array<std::pair<std::uint16_t, std::string_view>, 37> kSpecialKeys{{
    {36, "\u21A9"},       // Return
    {48, "\u21E5"},       // Tab
    {49, "Space"},        //
    {51, "\u232B"},       // Delete
    {117, "\u2326"},      // Forward Delete
    {53, "\u238B"},       // Escape
    {115, "\u2196"},      // Home
    {119, "\u2198"},      // End
    {116, "\u21DE"},      // Page Up
    {121, "\u21DF"},      // Page Down
    {123, "\u2190"},      // Left Arrow
    {124, "\u2192"},      // Right Arrow
    {126, "\u2191"},      // Up Arrow
    {125, "\u2193"},      // Down Arrow
    {76, "\u2324"},       // keypad Enter
    {114, "?\u20DD"},     // Help
    {122, "F1"},  {120, "F2"},  {99, "F3"},   {118, "F4"},  {96, "F5"},   {97, "F6"},
    {98, "F7"},   {100, "F8"},  {101, "F9"},  {109, "F10"}, {103, "F11"}, {111, "F12"},
    {105, "F13"}, {107, "F14"}, {113, "F15"}, {106, "F16"}, {64, "F17"},  {79, "F18"},
    {80, "F19"},  {90, "F20"},
    {108, "Print"},
}};

std::mutex layoutMutex;
std::shared_ptr<const KeyboardLayout> installedLayout;

} // namespace

std::optional<std::string_view> specialKeyName(std::uint16_t keyCode)
{
    for (const auto& [code, name] : kSpecialKeys)
        if (code == keyCode) return name;
    return std::nullopt;
}

std::string modifierString(std::uint64_t flags)
{
    std::string glyphs;
    if (flags & 0x40000) glyphs += "\u2303";  // control
    if (flags & 0x80000) glyphs += "\u2325";  // option
    if (flags & 0x20000) glyphs += "\u21E7";  // shift
    if (flags & 0x100000) glyphs += "\u2318"; // command
    return glyphs;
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
    const auto layout = keyboardLayout();
    return layoutKeyName(keyCode, layout.get());
}

std::string keyString(std::uint16_t keyCode, const KeyboardLayout* layout)
{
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
