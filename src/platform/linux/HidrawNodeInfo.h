#pragma once
// What udev and sysfs say about one hidraw node and the HID device behind it, read without opening
// the node. Shared by the device list, the device reader and the attach watch.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct udev_device;

namespace vorn {

struct HidrawNodeInfo {
    std::string devnode; // /dev/hidrawN
    std::string product; // HID_NAME, empty when absent
    std::string uniq;    // HID_UNIQ
    std::string location; // HID_PHYS without "/inputN"
    std::string phys;     // HID_PHYS whole (a paired device's ends in ":slot")
    std::string driver;   // the driver bound to the hid device, empty when none
    std::optional<std::uint32_t> bus;
    std::optional<std::int64_t> vendorID;
    std::optional<std::int64_t> productID;
    std::vector<std::uint8_t> reportDescriptor; // at most one byte past the reader's limit

    // None when the node has no `hid` parent.
    static std::optional<HidrawNodeInfo> of(udev_device* node);
};

} // namespace vorn
