/*
 * Gathers what is known about a hidraw node from two places: udev properties of its `hid` parent
 * and the descriptor file in that parent's sysfs folder. Only a missing parent fails the whole
 * lookup; other gaps leave their fields empty.
 */
#include "platform/linux/HidrawNodeInfo.h"

#include "platform/HidReportDescriptor.h"
#include "platform/linux/UdevHidDeviceList.h"

#include <libudev.h>

#include <fstream>

namespace vorn {
namespace {

std::string property(udev_device* device, const char* name)
{
    const char* value = udev_device_get_property_value(device, name);
    // Device-supplied text is cut to 256 bytes; a missing property becomes an empty string.
    return value ? std::string(value).substr(0, 256) : std::string();
}

std::vector<std::uint8_t> readDescriptor(const char* syspath)
{
    // A file that cannot be opened yields an empty descriptor.
    std::ifstream in(std::string(syspath) + "/report_descriptor", std::ios::binary);
    std::vector<std::uint8_t> bytes;
    char c = 0;
    // One byte past the limit is enough for the reader to refuse it.
    while (bytes.size() <= HidReportDescriptor::maxBytes && in.get(c)) bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

} // namespace

std::optional<HidrawNodeInfo> HidrawNodeInfo::of(udev_device* node)
{
    // The parent belongs to `node`, so it is not released here.
    udev_device* hid = udev_device_get_parent_with_subsystem_devtype(node, "hid", nullptr);
    if (!hid) return std::nullopt;
    HidrawNodeInfo info;
    if (const char* devnode = udev_device_get_devnode(node)) info.devnode = devnode;
    // An id that does not parse leaves bus, vendor and product all unset.
    if (const auto id = UdevHidDeviceList::parseHidId(property(hid, "HID_ID"))) {
        info.bus = id->bus;
        info.vendorID = id->vendor;
        info.productID = id->product;
    }
    info.product = property(hid, "HID_NAME");
    info.uniq = property(hid, "HID_UNIQ");
    info.phys = property(hid, "HID_PHYS");
    info.location = UdevHidDeviceList::locationOf(info.phys);
    if (const char* driver = udev_device_get_driver(hid)) info.driver = std::string(driver).substr(0, 64);
    if (const char* path = udev_device_get_syspath(hid)) info.reportDescriptor = readDescriptor(path);
    return info;
}

} // namespace vorn
