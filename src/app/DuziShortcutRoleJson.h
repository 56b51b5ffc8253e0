#pragma once
// A shortcut's role as stored: its raw value as a JSON text.

#include "app/DuziShortcutRole.h"
#include "base/Json.h"

#include <optional>

namespace vorn {

Json toJson(DuziShortcutRole role);
// None for anything but one of the three raw texts.
std::optional<DuziShortcutRole> shortcutRoleFromJson(const Json& json);

} // namespace vorn
