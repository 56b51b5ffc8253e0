#pragma once
// Names of keys and modifiers for shortcuts, written as Linux desktops write them ("Ctrl+Alt+Space",
// "Shift+Super+Return", "Super+K"). Keys with a fixed name (Return, arrows, F-keys…) use it; every
// other key is named by the character it types in the keyboard layout the user selected,
// upper-cased; a key that types nothing is "Key " and its code.
//
// The layout is process-wide: the platform installs it at start (setKeyboardLayout); without one,
// only fixed names and "Key N" are given. It is read at every call, never cached, so a change of
// layout shows at once.

#include "base/KeyboardLayout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::DuziKeyNames {

// The fixed name of a special key (36 keys), or none.
std::optional<std::string_view> specialKeyName(std::uint16_t keyCode);

// One name and a "+" per set flag, always in the order Ctrl, Alt, Shift, Super ("Ctrl+Alt+"), so
// that the key's name can follow directly; other bits add nothing; "" when none is set.
std::string modifierString(std::uint64_t flags);

// The keys of a combination as drawn on key caps: each modifier, then the key ("Ctrl+Alt+Q" gives
// Ctrl, Alt, Q; "Ctrl++" gives Ctrl, +). A text without modifiers is one cap.
std::vector<std::string> caps(const std::string& combination);

// The key's name: its fixed name, else its layout character upper-cased, else "Key " and the code.
std::string keyString(std::uint16_t keyCode);
std::string keyString(std::uint16_t keyCode, const KeyboardLayout* layout);

// modifierString(flags) followed by keyString(keyCode).
std::string display(std::uint16_t keyCode, std::uint64_t flags);

// The text the key types in the current layout with no modifier, as the layout gives it; none when
// there is no layout or the text is only white space and line breaks.
std::optional<std::string> layoutKeyName(std::uint16_t keyCode);
std::optional<std::string> layoutKeyName(std::uint16_t keyCode, const KeyboardLayout* layout);

void setKeyboardLayout(std::shared_ptr<const KeyboardLayout> layout);
std::shared_ptr<const KeyboardLayout> keyboardLayout();

} // namespace vorn::DuziKeyNames
