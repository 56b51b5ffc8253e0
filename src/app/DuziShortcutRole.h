#pragma once
// The three meanings of a ring's shortcuts: its plain shortcut (`automatic`), its global shortcut and
// its app-ring shortcut. Stored by raw value ("automatic", "global", "app").

#include "app/DuziOpenScope.h"

#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class DuziShortcutRole { automatic, global, app };

inline constexpr std::array<DuziShortcutRole, 3> allShortcutRoles{
    DuziShortcutRole::automatic, DuziShortcutRole::global, DuziShortcutRole::app};

std::string_view rawValue(DuziShortcutRole role);
std::optional<DuziShortcutRole> shortcutRoleFromRaw(std::string_view raw);
// "Shortcut", "Global shortcut", "App ring shortcut".
std::string_view title(DuziShortcutRole role);
DuziOpenScope scope(DuziShortcutRole role);

} // namespace vorn
