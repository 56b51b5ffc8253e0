#pragma once
// The HID devices behind the hidraw nodes, read from udev and sysfs: HID_ID gives bus, vendor and
// product, HID_NAME the product, HID_PHYS without its "/inputN" the location shared by a device's
// interfaces, and sysfs its report descriptor. No node is opened. Devices on the I2C bus are the
// machine's own (touchpads, touch screens).

#include "platform/HidDeviceList.h"

namespace vorn {

class UdevHidDeviceList final : public HidDeviceList {
public:
    std::vector<HidDeviceInfo> devices() const override;

    // "0003:0000046D:0000C52B" -> bus, vendor, product; none when malformed.
    struct HidId {
        std::uint32_t bus = 0;
        std::uint32_t vendor = 0;
        std::uint32_t product = 0;
    };
    static std::optional<HidId> parseHidId(const std::string& text);
    // "usb-0000:00:14.0-1/input0" -> "usb-0000:00:14.0-1".
    static std::string locationOf(const std::string& phys);
};

} // namespace vorn
