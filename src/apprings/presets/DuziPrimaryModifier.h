#pragma once
// The built-in tables are written for apps that take their shortcuts with the command key. Apps here
// take them with Control, and the menus read over the accessibility bus say Control too, so every table
// command is translated once, where it enters planning, and everything after compares like with like.

#include "apprings/presets/DuziPresetCommand.h"

#include <cstdint>

namespace vorn {

inline constexpr std::uint64_t shiftFlag = 0x20000;
inline constexpr std::uint64_t controlFlag = 0x40000;
inline constexpr std::uint64_t optionFlag = 0x80000;
inline constexpr std::uint64_t commandFlag = 0x100000;

// The modifier that a shortcut "with the command key alone" means on this desktop.
inline constexpr std::uint64_t primaryShortcutModifier = controlFlag;

// Command becomes the primary modifier, unless the shortcut already holds control: then it stays as
// written (a shortcut with both keys has no faithful translation). Other flags are kept.
constexpr std::uint64_t withPrimaryModifier(std::uint64_t modifiers)
{
    if (!(modifiers & commandFlag) || (modifiers & controlFlag)) return modifiers;
    return (modifiers & ~commandFlag) | primaryShortcutModifier;
}

inline DuziPresetCommand withPrimaryModifier(DuziPresetCommand command)
{
    command.modifiers = withPrimaryModifier(command.modifiers);
    return command;
}

} // namespace vorn
