#pragma once
// Which commands an app's ring gets, in a fixed order of trust: the commands verified for the app, the
// well-known commands its menus offer, the defaults for its kind of app, the standard commands; rings
// of more than eight seats then get the app's second tier, ranked menu commands and more standard ones.
// A terminal (by the tables or its desktop entry) gets the terminals' defaults in place of the kind's
// and the standard ones, and never Control with C, Z, V or A but where its own menus bind them.
// The plan becomes ring layers of shortcut slots, the seats that hold unverified commands and a short
// summary. Table shortcuts enter with the primary modifier of this desktop (DuziPrimaryModifier.h).
//
// Keeps no state; reads the app's menus at most once per plan, through the reader it is given.

#include "apprings/menus/DuziDiscoveredCommand.h"
#include "apprings/menus/DuziMenuRead.h"
#include "apprings/presets/DuziCategoryOf.h"
#include "apprings/presets/DuziPresetCommand.h"
#include "model/DuziGeneratedButtons.h"
#include "model/DuziLayer.h"
#include "platform/RunningApps.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class DuziButtonOrigin { verifiedPreset, menuDiscovery, categoryDefault, standard };

// "verifiedPreset", ...: the stored name.
std::string_view duziButtonOriginName(DuziButtonOrigin origin);
// "verified", "menu", "category", "standard".
std::string_view duziButtonOriginLabel(DuziButtonOrigin origin);

struct DuziPlannedButton {
    DuziPresetCommand command;
    DuziButtonOrigin origin = DuziButtonOrigin::standard;
    friend bool operator==(const DuziPlannedButton&, const DuziPlannedButton&) = default;
};

// Requested slots per layer, outermost first.
using DuziButtonLayout = std::vector<std::int64_t>;

struct DuziButtonPlan {
    std::vector<DuziPlannedButton> buttons;
    DuziButtonLayout layout;
    // The menus were asked and their answer is still to come: the plan holds what the tables gave.
    bool menusStillComing = false;
    friend bool operator==(const DuziButtonPlan&, const DuziButtonPlan&) = default;
};

// Reads the app's menu commands (none when they cannot be read).
using DuziMenuCommandsRead = std::function<DuziMenuRead()>;
// Reads a running app's menu commands.
using DuziRunningAppMenus = std::function<DuziMenuRead(const RunningApp&)>;

// `usedMenus` becomes whether the menus, once read, gave at least one command; untouched when they
// were not read. The plan says when the menus were read but their answer is still to come.
DuziButtonPlan planButtons(const std::string& bundleID, const DuziButtonLayout& layout, const DuziMenuCommandsRead& read,
                           bool& usedMenus, const DuziDesktopCategories& categories = {});
// The reader is `readMenuCommands` of the running app; nothing is read without one.
DuziButtonPlan planButtonsReadingMenus(const std::string& bundleID, const DuziButtonLayout& layout,
                                       const std::optional<RunningApp>& app,
                                       const DuziRunningAppMenus& readMenuCommands,
                                       const DuziDesktopCategories& categories = {});
// Without any menu commands: what rings rebuilt at load, refilled or reset get.
DuziButtonPlan planPresetButtons(const std::string& bundleID, const DuziButtonLayout& layout,
                                 const DuziDesktopCategories& categories = {});

// The ring's layers: each entry cut to 2..12 slots, a short last layer (under 4) merged into the one
// before when they fit in 12 and dropped otherwise, at most 3 layers; a layer never holds fewer than 2
// slots (empty slots fill it up). New slot identities on every call.
std::vector<DuziLayer> plannedLayers(const std::vector<DuziPlannedButton>& buttons, const DuziButtonLayout& layout);
std::int64_t plannedSeatCount(const std::vector<DuziPlannedButton>& buttons, const DuziButtonLayout& layout);
// The seats whose command is not verified for the app, by layer and slot.
std::vector<DuziFallbackSeat> plannedFallbackSeats(const std::vector<DuziPlannedButton>& buttons,
                                                   const DuziButtonLayout& layout);
// One shortcut slot per button, each with a new identity.
std::vector<DuziAction> plannedActions(const std::vector<DuziPlannedButton>& buttons);
std::int64_t plannedSpecificCount(const std::vector<DuziPlannedButton>& buttons);
// "5 verified, 3 standard"; empty for no buttons.
std::string plannedSummary(const std::vector<DuziPlannedButton>& buttons);

// What the slot editor offers for an app: its verified commands, then up to 80 ranked commands of the
// running app's menus, each shortcut and title once.
std::vector<DuziPresetCommand> appCommandSuggestions(
    const std::string& bundleID, const std::function<std::vector<DuziDiscoveredCommand>(const std::string&)>& runningAppMenuCommands);

// Menu commands under the well-known titles (with the table's title and symbol, the app's shortcut).
std::vector<DuziPresetCommand> wellKnownMenuCommands(const std::vector<DuziDiscoveredCommand>& commands);
// Menu commands worth a seat, best first, standard shortcuts last; at most `limit`.
std::vector<DuziPresetCommand> rankedMenuCommands(const std::vector<DuziDiscoveredCommand>& commands, std::size_t limit);
// The last pass: one button per shortcut and per title, each symbol once (fallback symbols stand in).
std::vector<DuziPlannedButton> finalizePlannedButtons(const std::vector<DuziPlannedButton>& buttons);

} // namespace vorn
