#pragma once
// The shortcut of a menu item as toolkits write it on the accessibility bus: Qt "Ctrl+Shift+C", GTK
// "<Control><Shift>c", possibly as the last part of "mnemonic;path;accelerator". Read into the
// character (or key name) and the menu modifier mask: 1 shift, 2 alt, 4 control, and 8 unless Super
// (or Meta) is held, since only that key stands for the command key here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

struct MenuKeyBinding {
    std::string key;          // one character, or a key name the table below does not know ("F5")
    std::int64_t modifiers = 0;

    friend bool operator==(const MenuKeyBinding&, const MenuKeyBinding&) = default;
};

// None for an empty or unreadable binding. Input is bounded: longer than 256 bytes reads as none.
std::optional<MenuKeyBinding> parseMenuKeyBinding(std::string_view text);

} // namespace vorn
