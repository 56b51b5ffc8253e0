#pragma once
// Which menu commands of a ring the app offers right now. An opening app ring shows the slots whose
// commands are disabled or gone in graphite with a monochrome icon and ", not available" after their
// title; only the copy shown is marked, never the stored ring.

#include "apprings/menus/DuziMenuNode.h"
#include "model/DuziGroup.h"
#include "model/DuziMenuCommandDescriptor.h"
#include "platform/RunningApps.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorn {

enum class DuziMenuAvailability { available, disabled, missing, unknown };

// By availabilityKey.
using DuziMenuAvailabilities = std::unordered_map<std::string, DuziMenuAvailability>;

// resolveAll: every descriptor of the app, in one pass that shares what it read. Without the bus every
// one is unknown; with the app not running every one is missing; descriptors of another app get no entry.
DuziMenuAvailabilities resolveAll(MenuAccessibility& bus, const DuziMenuClock& now, bool busAnswers,
                                  const std::optional<RunningApp>& app,
                                  const std::vector<DuziMenuCommandDescriptor>& descriptors,
                                  const std::string& bundleID, double budget);

// The menu commands of the ring's slots that belong to the app, layer by layer, slot by slot.
std::vector<DuziMenuCommandDescriptor> menuCommandsOf(const DuziGroup& ring, const std::string& bundleID);

// A copy of the ring with the slots marked whose command answers disabled or missing.
DuziGroup markedUnavailable(const DuziGroup& ring, const std::string& bundleID,
                            const DuziMenuAvailabilities& answers);

} // namespace vorn
