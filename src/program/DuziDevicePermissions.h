#pragma once
// The permissions as Linux grants them. Taking over input and sending events needs no grant on X11:
// any client of the display may, so that answer is always true. Reading input devices directly needs
// read access to the hidraw device nodes: true when at least one of them can be opened for reading.

#include "app/ports/DuziPermissionChecks.h"

#include <filesystem>

namespace vorn {

class DuziDevicePermissions final : public DuziPermissionChecks {
public:
    explicit DuziDevicePermissions(std::filesystem::path deviceFolder = "/dev");
    bool isTrustedForInput() const override { return true; }
    bool canReadDevices() const override;

private:
    std::filesystem::path deviceFolder_;
};

} // namespace vorn
