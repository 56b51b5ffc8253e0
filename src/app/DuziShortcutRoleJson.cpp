/*
 * Converts a shortcut role to and from JSON text.
 */
#include "app/DuziShortcutRoleJson.h"

#include <string>

namespace vorn {

Json toJson(DuziShortcutRole role) { return Json(std::string(rawValue(role))); }

std::optional<DuziShortcutRole> shortcutRoleFromJson(const Json& json)
{
    // Checked first because get_ref needs a value that already is a string.
    if (!json.is_string()) return std::nullopt;
    return shortcutRoleFromRaw(json.get_ref<const std::string&>());
}

} // namespace vorn
