/*
 * Maps each shortcut role to its stored text, its label and the scope its ring opens with. The
 * reverse lookup compares against rawValue itself, so the stored texts are spelled in one place.
 */
#include "app/DuziShortcutRole.h"

#include <string>

namespace vorn {

std::string_view rawValue(DuziShortcutRole role)
{
    switch (role) {
    case DuziShortcutRole::automatic: return "automatic";
    case DuziShortcutRole::global: return "global";
    case DuziShortcutRole::app: return "app";
    }
    return "automatic";
}

std::optional<DuziShortcutRole> shortcutRoleFromRaw(std::string_view raw)
{
    // Searches allShortcutRoles, so a role left out of that array could be written but not read
    // back. The match is exact: "Global" gives none.
    for (const auto role : allShortcutRoles)
        if (rawValue(role) == raw) return role;
    return std::nullopt;
}

std::string_view title(DuziShortcutRole role)
{
    switch (role) {
    case DuziShortcutRole::automatic: return "Shortcut";
    case DuziShortcutRole::global: return "Global shortcut";
    case DuziShortcutRole::app: return "App ring shortcut";
    }
    return "Shortcut";
}

DuziOpenScope scope(DuziShortcutRole role)
{
    switch (role) {
    case DuziShortcutRole::automatic: return DuziOpenScope::automatic;
    case DuziShortcutRole::global: return DuziOpenScope::global;
    case DuziShortcutRole::app: return DuziOpenScope::appOnly;
    }
    return DuziOpenScope::automatic;
}

} // namespace vorn
