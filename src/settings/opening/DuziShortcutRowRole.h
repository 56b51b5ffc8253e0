#pragma once
// The three shortcuts of a ring as the Shortcut sub-tab sets them: its plain shortcut, its global
// shortcut and its app-ring shortcut, in that order. The page keeps its own copy of the controller's
// roles (the page cannot reach the controller's types); the program maps one onto the other.

#include "model/DuziGroup.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

enum class DuziShortcutRowRole { automatic, global, app };

inline constexpr std::array<DuziShortcutRowRole, 3> allShortcutRowRoles{
    DuziShortcutRowRole::automatic, DuziShortcutRowRole::global, DuziShortcutRowRole::app};

// "Shortcut", "Global shortcut", "App ring shortcut".
std::string_view title(DuziShortcutRowRole role);
// The caption a row shows when nothing else applies; the app row's depends on whether app rings are on.
std::string roleCaption(DuziShortcutRowRole role, bool appRingsEnabled);
// "'s shortcut", "'s global shortcut", "'s app ring shortcut".
std::string_view ownerSuffix(DuziShortcutRowRole role);

// The ring's keystroke field the role owns.
const std::optional<DuziKeystroke>& keystrokeField(const DuziGroup& ring, DuziShortcutRowRole role);
std::optional<DuziKeystroke>& keystrokeField(DuziGroup& ring, DuziShortcutRowRole role);

} // namespace vorn
