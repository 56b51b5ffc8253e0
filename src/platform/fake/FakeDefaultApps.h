/*
 * Answers default-app lookups from a map and the desktop names from a list, both public, so a
 * test's change to either shows in the next call.
 */
#pragma once
// Default apps a test chose, by purpose.

#include "platform/DesktopDefaultApps.h"

#include <map>

namespace vorn {

class FakeDefaultApps final : public DesktopDefaultApps {
public:
    std::optional<DesktopApp> defaultApp(AppPurpose purpose) const override
    {
        const auto found = apps.find(purpose);
        if (found == apps.end()) return std::nullopt;
        return found->second;
    }
    std::vector<std::string> currentDesktops() const override { return desktops; }

    std::map<AppPurpose, DesktopApp> apps;
    std::vector<std::string> desktops;
};

} // namespace vorn
