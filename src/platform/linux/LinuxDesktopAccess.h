#pragma once
// The desktop's answers on the session bus (org.a11y.Bus: the accessibility bus and its
// org.a11y.Status IsEnabled switch), the hidraw nodes of the connected mice, and the session type.
// Every bus call waits at most `busTimeoutMs`, so a bus that hangs never holds the caller long.

#include "platform/DesktopAccess.h"

namespace vorn {

class LinuxDesktopAccess final : public DesktopAccess {
public:
    static constexpr int busTimeoutMs = 700;

    DesktopAccessState read() const override;
    std::optional<std::string> turnOnAccessibility() override;
};

} // namespace vorn
