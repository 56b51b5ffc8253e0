#pragma once
// The one-time repairs of a configuration stored by an older version. Each is guarded by a Boolean
// defaults key that is set before it runs, so it happens at most once per defaults database; the
// controller runs them in the order of `all()` on the configuration it loaded.
//
// The changes themselves are pure functions of the configuration: true when they changed it.

#include "model/DuziConfiguration.h"
#include "base/FileChecks.h"

#include <functional>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziMigration {
    std::string_view guardKey;
    std::function<bool(DuziConfiguration&, const FileChecks&)> change;
};

namespace DuziMigrations {

inline constexpr std::string_view renamedDefaultDuziKey = "vorn.renamedDefaultDuzi";
inline constexpr std::string_view defaultShortcutIsQKey = "vorn.defaultShortcutIsQ";
inline constexpr std::string_view trimmedDefaultAppsKey = "vorn.trimmedDefaultApps";
inline constexpr std::string_view clearedOldEdgeFadeKey = "vorn.clearedOldEdgeFade";

// Rings named exactly "Vuda" take the brand name.
bool renameDefaultDuzi(DuziConfiguration& configuration, std::string_view brandName);
// Every ring on ⌃⌥R moves to ⌃⌥Q, unless some ring already has ⌃⌥Q.
bool moveDefaultShortcut(DuziConfiguration& configuration);
// Every old built-in "Apps" ring becomes the current built-in one, keeping only its identity.
bool trimDefaultApps(DuziConfiguration& configuration, const FileChecks& files);
// An edge fade of exactly 0.25 (the old default) becomes 0, globally and in every ring's own look.
bool clearOldEdgeFade(DuziConfiguration& configuration);

// The old built-in apps ring: named "Apps", one layer, at least six slots that are not placeholders,
// all of them app slots titled with distinct entries of Mail, Calendar, Notes, Music, Messages,
// Settings, Terminal, Photos, in that order.
bool isOldBuiltInAppsRing(const DuziGroup& ring);

// The four migrations in the order they run; the first reads DuziBrand::name when it runs.
std::vector<DuziMigration> all();

} // namespace DuziMigrations
} // namespace vorn
