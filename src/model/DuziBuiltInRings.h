#pragma once
// The content the program makes by itself: the starter configuration of a first run (the main ring
// "Essentials" and its "Apps" fan), the ring of Quick Actions made in one step from the run editor,
// the one-time move of the old default shortcut, and the reset that makes imported run slots ask
// before their first run.
//
// Every ring and slot made here gets a fresh identity on each call and the custom colour "#7AA2FF".
// App slots open the desktop's own app for their purpose; one whose app is missing when the ring is
// built becomes a placeholder, so the rings keep their slot counts on any system.

#include "model/DuziAction.h"
#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"
#include "model/DuziKeystroke.h"
#include "model/DuziQuickActionInfo.h"
#include "model/DuziRunApprovals.h"
#include "model/DuziStarterDesktop.h"
#include "model/DuziTint.h"
#include "base/FileChecks.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziBuiltInRings {
    static constexpr DuziKeystroke defaultShortcut{12, 0xC0000};   // ⌃⌥Q
    static constexpr DuziKeystroke oldDefaultShortcut{15, 0xC0000}; // ⌃⌥R
    static constexpr std::string_view quickActionsSymbol = "lc.zap";

    // The main ring: eight slots (keyboard lock, browser, file manager, settings, the Apps fan,
    // screenshot, window overview, screen lock); its group slot opens nothing until the starter
    // links it.
    static DuziGroup essentials(const FileChecks& files, const DuziStarterDesktop& desktop);
    // The Apps fan ring: five app slots (mail, chat, calendar, notes, photos), no trigger.
    static DuziGroup apps(const FileChecks& files, const DuziStarterDesktop& desktop);
    // [essentials, apps] with the group slot of the first opening the second, and the first-run
    // settings.
    static DuziConfiguration starter(const FileChecks& files, const DuziStarterDesktop& desktop);
};

// An app slot for the first of the paths that exists (its own icon, monochrome), or a placeholder
// when none does.
DuziAction appAction(std::string title, DuziTint tint, const std::vector<std::string>& paths, const FileChecks& files);

// An app slot for the desktop's app, titled with its name, when there is one; else the slot the
// paths give (see appAction).
DuziAction desktopAppAction(const std::optional<DuziDesktopApp>& app, std::string title, DuziTint tint,
                            const std::vector<std::string>& paths, const FileChecks& files);

// A run slot that runs the Quick Action on the file manager's selection in the background, reviewed,
// and approved at once when its file is not blank. Its symbol is suggested from its title avoiding
// the used names, and joins them.
DuziAction quickActionSlot(const DuziQuickActionInfo& quickAction, std::set<std::string>& usedSymbols,
                           DuziRunApprovals& approvals, const DuziSymbolSuggester& suggestSymbol);

// Appends a fan ring of the first 12 Quick Actions (at least 2 slots) and returns a group slot that
// opens it, for the caller to store. None, with nothing changed, when the list is empty or the
// configuration has 1024 rings.
std::optional<DuziAction> addQuickActionsDuzi(DuziConfiguration& configuration,
                                              const std::vector<DuziQuickActionInfo>& quickActions,
                                              std::string_view name, DuziRunApprovals& approvals,
                                              const DuziSymbolSuggester& suggestSymbol);

// Moves every ring's ⌃⌥R shortcut to ⌃⌥Q, unless some ring already has ⌃⌥Q. None when nothing changes.
std::optional<DuziConfiguration> movingOldDefaultShortcut(const DuziConfiguration& configuration);

// The guard of the one-time move of old starter "Lock Screen" seats to the screen-lock kind.
inline constexpr std::string_view lockScreenSeatMovedKey = "vorn.lockScreenSeatIsKind";

// Every slot titled "Lock Screen" that sends exactly the old starter keystroke (⌃⌘Q, which no Linux
// desktop binds) becomes a screen-lock slot, keeping its identity, title and icon; true when any did.
// A seat the user changed in any way (another title, another key) is left as it is.
bool moveLockScreenSeats(DuziConfiguration& configuration);

// Marks every run slot that has a run spec as not reviewed; the number of such slots,
// those already not reviewed included.
std::size_t clearRunReviews(DuziConfiguration& configuration);

} // namespace vorn
