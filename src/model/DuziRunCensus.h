#pragma once
// The census of run slots by engine and approval, which the troubleshooting report shows (added up
// over the configuration and every app ring).

#include "model/DuziConfiguration.h"
#include "model/DuziRunApprovals.h"
#include "base/FileChecks.h"

#include <cstddef>
#include <string>

namespace vorn {

struct DuziRunCensus {
    std::size_t commands = 0;
    std::size_t shortcuts = 0;
    std::size_t quickActions = 0;
    std::size_t unapproved = 0;  // runs whose digest is not approved on this machine
    std::size_t finderSlots = 0; // runs that take the file manager's selection

    DuziRunCensus& operator+=(const DuziRunCensus& other);
    friend bool operator==(const DuziRunCensus&, const DuziRunCensus&) = default;
};

// Counts every run slot that has a run spec. A Quick Action named without "/" whose
// workflow lies in the user's or the system's Services folder and is harmless counts as approved.
DuziRunCensus runSlotCensus(const DuziConfiguration& configuration, const DuziRunApprovals& approvals,
                            const FileChecks& files, const std::string& homeFolder);

} // namespace vorn
