#pragma once
// Small edits and questions of the app-ring set that the controller and the app rings page share:
// switching an app on or off, an app's own buttons, whether an app has a ring, and dropping the empty
// layers of first rings at load.

#include "model/DuziAppProfileSet.h"
#include "model/DuziGroup.h"
#include "model/DuziHIDSignature.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// Removes the app from disabledApps and, when switched off, appends it at the end. Nothing for an
// empty bundle identifier.
void setAppEnabled(DuziAppProfileSet& set, bool enabled, std::string_view bundleID);

// Gives the app's assignment these buttons (none clears), first taking them from every other
// assignment that holds them. False, with nothing changed, when the app has no assignment.
bool setAppButtons(DuziAppProfileSet& set, std::string_view bundleID, std::optional<std::int64_t> mouseButton,
                   const std::optional<DuziHIDSignature>& hidButton);

// Some assignment has exactly this bundle identifier.
bool containsAssignment(std::string_view bundleID, const std::vector<DuziAppAssignment>& assignments);

// The ring without the layers whose every seat is empty; unchanged when none or all are.
DuziGroup droppingEmptyLayers(const DuziGroup& ring);

// droppingEmptyLayers on the first ring of every profile.
void compactRings(DuziAppProfileSet& set);

} // namespace vorn
