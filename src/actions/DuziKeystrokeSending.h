#pragma once
// The keystroke a slot sends: its flags masked to shift, control, option, command and function, and
// Super+Z (stored as Command-Z) sent as Alt+Left while a browser is in front, where it would not go back.

#include "platform/KeyChord.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace vorn::DuziActionEngine {

inline constexpr std::uint64_t keptKeystrokeFlags =
    MacModifier::shift | MacModifier::control | MacModifier::option | MacModifier::command | MacModifier::function;

// The browsers by their identifiers: the app identifiers of the systems they were named on, which
// flatpak also uses, and their desktop-file ids on Linux.
const std::set<std::string, std::less<>>& browserBundleIDs();

KeyChord maskedKeystroke(std::uint16_t keyCode, std::uint64_t modifiers);

// The replacement for a browser in front (identified by `frontApp`), or none.
std::optional<KeyChord> browserKeystroke(std::uint16_t keyCode, std::uint64_t modifiers, std::string_view frontApp);

} // namespace vorn::DuziActionEngine
