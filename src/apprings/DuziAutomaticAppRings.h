#pragma once
// Automatic app rings: a copy of the main configuration whose first ring carries the app's name and
// buttons planned for that app, with no ring keeping a trigger of its own. How the first ring was
// planned is recorded on the profile; that record decides whether the ring is planned again. Only
// automatic, uncustomised rings used by at most one app are ever planned again.
//
// Planning at open may read the app's menus; planning at load, after a layout change and for the
// settings page's offers (without a running app) uses the built-in tables only.

#include "apprings/menus/DuziDiscoveredCommand.h"
#include "apprings/presets/DuziButtonPlanner.h"
#include "apprings/presets/DuziCategoryOf.h"
#include "model/DuziAppProfileSet.h"
#include "platform/RunningApps.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// What an app ring is made for.
struct DuziAppRingRequest {
    std::optional<std::string> bundleID;
    std::optional<std::string> name;
    std::optional<std::string> path;
    std::optional<std::string> ownBundleID; // the program's own identifier: it never gets a ring
};

// The record of a first ring planned for `layout`; `usedMenus` none when the menus were asked and
// gave nothing.
DuziGeneratedButtons generatedRecord(const DuziButtonPlan& plan, const std::vector<std::int64_t>& layout,
                                     std::optional<bool> usedMenus);

// True when this automatic, uncustomised ring is due to be planned again for the main configuration.
bool needsGenerating(const DuziAppProfile& profile, const DuziConfiguration& main);

// A copy whose rings have no trigger of their own.
DuziConfiguration clearingTriggers(const DuziConfiguration& configuration);

// Makes the app's automatic ring, or plans its stale one again; gives the app's profile, or none when
// app rings are off, the identifier is missing, switched off or the program's own, the main
// configuration has no ring, or the set is full (any old assignment of the app is gone then).
std::optional<DuziAppProfile> ensureAppDuzi(DuziAppProfileSet& set, const DuziAppRingRequest& app,
                                            const DuziConfiguration& main, const DuziMenuCommandsRead& readMenus,
                                            const DuziDesktopCategories& categories = {});

// ensureAppDuzi reading the running app's menus (nothing without a running app). The page's "Make its
// ring now" is the user's own request: it works while app rings are off and for a switched-off app
// (which stays switched off), and records whether the menus gave anything, as the tables-only
// planning does. A ring planned
// while a ring opens records a menu read that gave nothing as "asked", not as "not used": otherwise a
// large ring over an app without menus would be planned, published and saved again on every opening.
std::optional<DuziAppProfile> makeAppDuziFromPage(DuziAppProfileSet& set, const DuziAppRingRequest& app,
                                                  const DuziConfiguration& main, const std::optional<RunningApp>& running,
                                                  const DuziRunningAppMenus& readMenus,
                                                  const DuziDesktopCategories& categories = {});
std::optional<DuziAppProfile> makeAppDuziOnOpen(DuziAppProfileSet& set, const DuziAppRingRequest& app,
                                                const DuziConfiguration& main, const std::optional<RunningApp>& running,
                                                const DuziRunningAppMenus& readMenus,
                                                const DuziDesktopCategories& categories = {});

// Why the page cannot make a ring for this app, in words for the user: no identity, the program
// itself, no main ring to copy, or a full set; none when it can (or the app has its ring already).
std::optional<std::string> appRingRefusal(const DuziAppProfileSet& set, const DuziAppRingRequest& app,
                                          const DuziConfiguration& main);

// Plans every stale automatic ring used by one app again, from the built-in tables only.
void regenerateStaleRings(DuziAppProfileSet& set, const DuziConfiguration& main,
                          const DuziDesktopCategories& categories = {});

// The buttons the app's plan for three full layers offers that the ring does not hold yet (neither
// the keys nor the title in any letter case).
std::vector<DuziAction> previewAppDuziButtons(const std::string& bundleID, const DuziGroup& ring,
                                              const std::optional<RunningApp>& running,
                                              const DuziRunningAppMenus& readMenus,
                                              const DuziDesktopCategories& categories = {});

} // namespace vorn
