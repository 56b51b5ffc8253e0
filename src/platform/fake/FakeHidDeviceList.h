#pragma once
// A device list for tests: whatever the test puts in `attached`.

#include "platform/HidDeviceList.h"

namespace vorn {

class FakeHidDeviceList final : public HidDeviceList {
public:
    std::vector<HidDeviceInfo> devices() const override { return attached; }
    std::vector<HidDeviceInfo> attached;
};

} // namespace vorn
