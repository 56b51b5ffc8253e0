#pragma once
// The ring opener's question about an app ring's menu commands, answered by the menu-command service.

#include "app/ports/DuziMenuAvailabilityService.h"
#include "apprings/menus/DuziMenuCommandService.h"

namespace vorn {

class MenuAvailabilityWiring final : public DuziMenuAvailabilityService {
public:
    explicit MenuAvailabilityWiring(DuziMenuCommandService& service) : service_(service) {}
    DuziGroup checkAvailability(const DuziGroup& ring, const std::string& bundleID) override
    {
        return service_.checkAvailability(ring, bundleID);
    }

private:
    DuziMenuCommandService& service_;
};

} // namespace vorn
