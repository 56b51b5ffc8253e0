/*
 * Repairs stored configurations by recognising old default values and replacing them in place.
 * Each change returns whether it altered anything, and all() pairs the changes with their guard
 * keys in running order. Values that do not match an old default exactly are left as the user's
 * own.
 */
#include "app/DuziMigrations.h"

#include "model/DuziBrand.h"
#include "model/DuziBuiltInRings.h"

#include <array>
#include <cstddef>
#include <string>

namespace vorn::DuziMigrations {

namespace {

constexpr double oldDefaultEdgeFade = 0.25;
constexpr std::size_t oldAppsMinimumSlots = 6;
constexpr std::array<std::string_view, 8> oldAppsTitles{"Mail",     "Calendar", "Notes",    "Music",
                                                        "Messages", "Settings", "Terminal", "Photos"};

} // namespace

bool renameDefaultDuzi(DuziConfiguration& configuration, std::string_view brandName)
{
    bool changed = false;
    for (auto& ring : configuration.groups) {
        // The second test matters when the brand name is itself "Vuda": the ring would be renamed
        // to the same text and wrongly reported as changed.
        if (ring.name != "Vuda" || ring.name == brandName) continue;
        ring.name = std::string(brandName);
        changed = true;
    }
    return changed;
}

bool moveDefaultShortcut(DuziConfiguration& configuration)
{
    auto moved = movingOldDefaultShortcut(configuration);
    // A result equal to the input also counts as no change, so true means a real difference.
    if (!moved || *moved == configuration) return false;
    configuration = std::move(*moved);
    return true;
}

// Walks the slots and the title list together, and nextTitle only moves forward. Mail, Notes,
// Music, Messages, Settings, Photos passes with six matches; Notes before Mail fails, because the
// search for Mail starts after Notes and runs off the end. A repeated title fails the same way.
bool isOldBuiltInAppsRing(const DuziGroup& ring)
{
    if (ring.name != "Apps" || ring.layers.size() != 1) return false;
    std::size_t configured = 0;
    std::size_t nextTitle = 0; // titles must appear in list order, so each at most once
    for (const auto& slot : ring.layers.front().slots) {
        if (slot.kind == DuziActionKind::empty) continue;
        // One configured slot of another kind shows that the ring was customised, so it is not
        // treated as the old default.
        if (slot.kind != DuziActionKind::app) return false;
        while (nextTitle < oldAppsTitles.size() && oldAppsTitles[nextTitle] != slot.title) ++nextTitle;
        if (nextTitle == oldAppsTitles.size()) return false;
        ++nextTitle;
        ++configured;
    }
    return configured >= oldAppsMinimumSlots;
}

bool trimDefaultApps(DuziConfiguration& configuration, const FileChecks& files)
{
    bool changed = false;
    for (auto& ring : configuration.groups) {
        if (!isOldBuiltInAppsRing(ring)) continue;
        DuziGroup current = DuziBuiltInRings::apps(files, DuziStarterDesktop{});
        // Carried over before the assignment below overwrites the old ring together with its id.
        current.id = ring.id;
        ring = std::move(current);
        changed = true;
    }
    return changed;
}

bool clearOldEdgeFade(DuziConfiguration& configuration)
{
    bool changed = false;
    auto clear = [&changed](DuziAppearance& look) {
        // Exact comparison works because 0.25 has an exact binary form; a fade of 0.24 or 0.26 is
        // kept.
        if (look.edgeFade != oldDefaultEdgeFade) return;
        look.edgeFade = 0;
        changed = true;
    };
    clear(configuration.appearance);
    for (auto& ring : configuration.groups)
        if (ring.appearanceOverride) clear(*ring.appearanceOverride);
    return changed;
}

// The lambdas give the changes one common signature. A new entry needs a guard key of its own,
// since a key that is already set would keep it from running.
std::vector<DuziMigration> all()
{
    return {
        {renamedDefaultDuziKey,
         [](DuziConfiguration& c, const FileChecks&) { return renameDefaultDuzi(c, DuziBrand::name); }},
        {defaultShortcutIsQKey, [](DuziConfiguration& c, const FileChecks&) { return moveDefaultShortcut(c); }},
        {trimmedDefaultAppsKey, [](DuziConfiguration& c, const FileChecks& f) { return trimDefaultApps(c, f); }},
        {clearedOldEdgeFadeKey, [](DuziConfiguration& c, const FileChecks&) { return clearOldEdgeFade(c); }},
        {lockScreenSeatMovedKey, [](DuziConfiguration& c, const FileChecks&) { return moveLockScreenSeats(c); }},
    };
}

} // namespace vorn::DuziMigrations
