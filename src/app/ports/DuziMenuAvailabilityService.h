#pragma once
// Which menu commands of an app's ring the app offers right now, asked as the ring opens. Answers a copy
// of the ring with the unavailable menu-command slots marked, for the panel only.

#include "model/DuziGroup.h"

#include <string>

namespace vorn {

class DuziMenuAvailabilityService {
public:
    virtual ~DuziMenuAvailabilityService() = default;
    virtual DuziGroup checkAvailability(const DuziGroup& ring, const std::string& bundleID) = 0;
};

} // namespace vorn
