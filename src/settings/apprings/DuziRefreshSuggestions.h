#pragma once
// "Refresh suggestions…" on an app's tile: reads the app's menu bar when it runs (off the main thread,
// within four seconds) or takes the last snapshot kept of it, asks the refresh planner what would
// change, and applies that plan when the user accepts. A ring deleted before the answer comes back
// is left alone.

#include "base/Uuid.h"
#include "model/DuziInstalledApp.h"
#include "model/DuziMenuSnapshot.h"

#include <memory>
#include <optional>
#include <string>

namespace vorn {

class DuziAppRingsPageHost;

inline constexpr double menuCaptureBudget = 4.0;

// `alive` is held weakly: the answer of a capture that comes back after the page went does nothing.
void refreshSuggestions(DuziAppRingsPageHost& host, const DuziInstalledApp& app, const Uuid& profileID,
                        const std::weak_ptr<void>& alive);

void presentRefreshPlan(DuziAppRingsPageHost& host, const DuziMenuSnapshot& snapshot, const Uuid& profileID,
                        const std::string& appName, const std::optional<std::string>& note);

} // namespace vorn
