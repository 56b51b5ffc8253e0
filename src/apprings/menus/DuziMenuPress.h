#pragma once
// Pressing the live menu item of a stored command: one request, no waiting for its effect, no retry.

#include "actions/DuziMenuPressing.h"
#include "apprings/menus/DuziMenuNode.h"
#include "platform/RunningApps.h"

#include <optional>
#include <string>

namespace vorn {

struct DuziMenuPressResult {
    DuziMenuPressOutcome outcome = DuziMenuPressOutcome::failed;
    std::string reason; // missing: why, as the resolver words it

    friend bool operator==(const DuziMenuPressResult&, const DuziMenuPressResult&) = default;
};

// pressMenuItem over the app found running (none: not running).
DuziMenuPressResult pressMenuItem(MenuAccessibility& bus, const DuziMenuClock& now, bool busAnswers,
                                  const std::optional<RunningApp>& app, const DuziMenuCommandDescriptor& descriptor,
                                  double budget);

} // namespace vorn
