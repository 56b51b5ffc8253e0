#pragma once
// Read-only summaries shown about a ring or a whole configuration: the line that says what opens a
// ring, whether any slot presses a menu command, and how many slots are run slots.

#include "model/DuziConfiguration.h"
#include "model/DuziGroup.h"

#include <cstddef>
#include <string>

namespace vorn {

// "Opens with " and every trigger of the ring joined with " or " (the automatic shortcut first,
// then the ring-only and app-ring roles), or "Nothing opens it yet".
std::string triggerSummary(const DuziGroup& group);

// True when any slot of any ring carries a menu command.
bool hasMenuCommands(const DuziConfiguration& configuration);

// The number of run slots, with or without a run spec.
std::size_t runSlotCount(const DuziConfiguration& configuration);

} // namespace vorn
