#pragma once
// The two permissions the program depends on, read afresh on every call: taking over input and
// sending events (on X11 any client of the display may), and reading input devices directly.

namespace vorn {

class DuziPermissionChecks {
public:
    virtual ~DuziPermissionChecks() = default;
    virtual bool isTrustedForInput() const = 0;
    virtual bool canReadDevices() const = 0;
};

} // namespace vorn
