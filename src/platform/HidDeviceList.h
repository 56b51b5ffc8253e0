#pragma once
// The HID devices attached now, as the system describes them, without opening any of them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct HidDeviceInfo {
    std::string product;      // empty when the device gives none
    std::string manufacturer; // empty when the device gives none
    std::optional<std::int64_t> vendorID;
    std::optional<std::int64_t> productID;
    std::string location; // where it is plugged in; interfaces of one device share it; empty when unknown
    bool builtIn = false;
    std::vector<std::uint8_t> reportDescriptor;
    std::string node; // the device node to write to; empty when unknown
};

class HidDeviceList {
public:
    virtual ~HidDeviceList() = default;
    virtual std::vector<HidDeviceInfo> devices() const = 0;
};

} // namespace vorn
