#pragma once
// The configuration an app ring opens and is edited with: the main configuration's settings with the
// app ring's rings, each ring showing the look of its counterpart among the main rings; and the way
// an edited run configuration is stored back into its app ring.

#include "base/Uuid.h"
#include "model/DuziAppProfileSet.h"
#include "model/DuziConfiguration.h"

#include <cstdint>
#include <vector>

namespace vorn {

// True when a ring of the one has the identity of a ring of the other.
bool sharesDuziIDs(const DuziConfiguration& appRing, const DuziConfiguration& main);

// The main settings with the app ring's rings; ring i takes the appearance override (none included)
// of the main ring with its identity when the two share identities, else of the main ring at its
// position (the last main ring past the end). With no main rings, the app ring's own looks stay.
DuziConfiguration runConfiguration(const DuziConfiguration& appRing, const DuziConfiguration& main);

// The set with the profile's configuration replaced by the edited one, and marked customised when that
// differs from what it held; the set unchanged when no profile has the id or nothing was edited (the
// edited configuration is what the profile opens with).
DuziAppProfileSet storeEditedConfiguration(const DuziAppProfileSet& set, const DuziConfiguration& edited,
                                           const Uuid& profileID, const DuziConfiguration& main);

// The seat counts of the layers of the first ring; [8] when there is no ring or it has no layers.
std::vector<std::int64_t> duziLayout(const DuziConfiguration& configuration);

} // namespace vorn
