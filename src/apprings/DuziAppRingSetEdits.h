#pragma once
// Small edits and questions of the app-ring set that the controller and the app rings page share:
// switching an app on or off, tying an app to a ring, an app's own buttons and the buttons app rings
// claim, renaming and deleting a ring, whether an app has a ring, and dropping the empty layers of
// first rings at load. Edits on an identifier or id nothing has change nothing.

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

// Ties the app to the ring: the app's first assignment takes the new name, path and ring in place and
// keeps its buttons; otherwise a new assignment is appended. False, with nothing changed, for an empty
// identifier or a ring no profile has.
bool assign(DuziAppProfileSet& set, std::string_view bundleID, std::string_view name,
            const std::optional<std::string>& path, const Uuid& profileID);

// Every assignment of exactly this identifier goes; the others keep their order.
void removeAssignments(DuziAppProfileSet& set, std::string_view bundleID);

// Takes the given buttons (none: that kind is left alone) away from every assignment that holds them.
void releaseButtons(DuziAppProfileSet& set, std::optional<std::int64_t> mouseButton,
                    const std::optional<DuziHIDSignature>& hidButton);

// Gives the app's assignment these buttons (none clears), first taking them from every other
// assignment that holds them. False, with nothing changed, when the app has no assignment.
bool setAppButtons(DuziAppProfileSet& set, std::string_view bundleID, std::optional<std::int64_t> mouseButton,
                   const std::optional<DuziHIDSignature>& hidButton);

// The buttons app rings hold for the trigger routing: nothing while app rings are off; no switched-off
// app and no app whose ring is missing; mouse buttons 1 to 31 only; the first claim of a button wins.
std::vector<DuziAppProfileSet::ButtonAssignment> buttonClaims(const DuziAppProfileSet& set);

// The profile and, when its first ring carried the old name, that ring take the trimmed name (cut to
// the longest name a file carries); the profile becomes customised. Nothing for an unknown id or a
// blank name.
void renameProfile(DuziAppProfileSet& set, const Uuid& profileID, std::string_view name);

// Removes the profile and every assignment to it; gives how many assignments went.
std::size_t deleteProfile(DuziAppProfileSet& set, const Uuid& profileID);

// Some assignment has exactly this bundle identifier.
bool containsAssignment(std::string_view bundleID, const std::vector<DuziAppAssignment>& assignments);

// The ring without the layers whose every seat is empty; unchanged when none or all are.
DuziGroup droppingEmptyLayers(const DuziGroup& ring);

// droppingEmptyLayers on the first ring of every profile.
void compactRings(DuziAppProfileSet& set);

} // namespace vorn
