#pragma once
// The app-ring file: one app ring with the apps that used it, as JSON (version 2), written
// pretty-printed with sorted keys. Importing adds the ring beside the others under a new identity and
// a unique name, never automatic or customised, with every run slot marked not reviewed; a refused
// file leaves the set exactly as it was.

#include "base/Result.h"
#include "base/Uuid.h"
#include "model/DuziAppProfileSet.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct DuziImportedAppRing {
    Uuid profileID;                       // the identity the ring got in the set
    std::vector<DuziAppAssignment> apps;  // the file's apps, as read
    friend bool operator==(const DuziImportedAppRing&, const DuziImportedAppRing&) = default;
};

// The file's data for the profile, its apps without their own buttons; none when no profile has the
// id or the profile cannot be written.
std::optional<std::string> exportData(const DuziAppProfileSet& set, const Uuid& profileID);

// Adds the file's app ring to the set, or fails (first reason in this order: unreadable, newer
// version, invalid, too many) and changes nothing.
Result<DuziImportedAppRing, DuziAppProfileSet::ImportError> importShared(DuziAppProfileSet& set, std::string_view data);

// The file's name proposed when saving: the ring's name and " app ring.json".
std::string proposedAppRingFileName(const DuziAppProfile& profile);

} // namespace vorn
