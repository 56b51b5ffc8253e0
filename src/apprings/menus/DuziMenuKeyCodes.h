#pragma once
// The shortcut of a menu item as the accessibility tree gives it (one character and a small modifier
// mask) turned into what a keystroke slot stores: a macOS virtual key code of the US layout and
// modifier flags.

#include <cstdint>
#include <optional>
#include <string_view>

namespace vorn {

// The key code of a lower-case shortcut character: the letters, the digits and = - ] [ ' ; \ , / . `
// (47 characters). None for any other text, longer ones included.
std::optional<std::uint16_t> menuKeyCode(std::string_view character);

// The menu modifier mask (1 shift, 2 option, 4 control, 8 no command key) as modifier flags. A missing
// mask means the command key alone.
std::uint64_t menuModifierFlags(std::optional<std::int64_t> mask);

// The lower-cased shortcut character when the text is exactly one character found in the table.
std::optional<char> menuShortcutCharacter(std::string_view text);

} // namespace vorn
