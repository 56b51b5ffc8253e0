#pragma once
// The items of an app tile's "More" menu, built anew at each press from the app-ring set of that
// moment: make or switch rings, then (for an app with a ring) reset, add a shortcut, refresh
// suggestions, fill, the app's own mouse and device buttons, rename, export and delete. Each item
// names the action the page runs for it; items that would touch the ring open in the editor, or an
// app's buttons while any app ring is edited, are disabled. Pure.

#include "base/Uuid.h"
#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"
#include "settings/apprings/DuziAppRingsEntries.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

enum class DuziTileAction {
    setUp,
    useOtherRing,
    resetToAutomatic,
    addShortcut,
    refreshSuggestions,
    fillEmptyRings,
    mouseButton,
    deviceButton,
    removeButtons,
    rename,
    exportRing,
    deleteRing,
};

struct DuziTileMenuItem {
    bool isSeparator = false;
    std::string title;
    bool enabled = true;
    DuziTileAction action = DuziTileAction::setUp;
    std::optional<Uuid> otherProfile; // useOtherRing

    bool destructive() const { return !isSeparator && title.starts_with("Delete"); }
    static DuziTileMenuItem separator() { return {true, {}, false, DuziTileAction::setUp, std::nullopt}; }
    friend bool operator==(const DuziTileMenuItem&, const DuziTileMenuItem&) = default;
};

struct DuziTileMenuInputs {
    const DuziAppProfileSet& set;
    const DuziConfiguration& mainConfiguration; // the stashed one while an app ring is edited
    std::optional<Uuid> editingProfileID;
};

std::vector<DuziTileMenuItem> tileMenuItems(const DuziTileMenuInputs& inputs, const DuziAppRingsEntry& entry);

} // namespace vorn
