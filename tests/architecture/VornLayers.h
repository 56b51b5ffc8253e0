#pragma once
// The layer table of Vorn's src/ tree and the includes that are allowed for the time being.

#include "IncludeCheck.h"
#include "LayerTable.h"

#include <vector>

namespace vorn::architecture {

LayerTable vornLayers();

// Known faults that work in flight removes; each row names that work. A row whose include is
// gone makes the check fail, so the list shrinks to nothing rather than going stale.
std::vector<Exemption> pendingExemptions();

} // namespace vorn::architecture
