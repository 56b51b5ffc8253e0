#include "platform/linux/UdevHidDeviceList.h"

#include "platform/HidReportDescriptor.h"

#include <libudev.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace vorn {
namespace {

constexpr std::uint32_t busI2C = 0x18;

std::string property(udev_device* device, const char* name)
{
    const char* value = udev_device_get_property_value(device, name);
    return value ? std::string(value).substr(0, 256) : std::string();
}

std::vector<std::uint8_t> readDescriptor(const char* syspath)
{
    std::ifstream in(std::string(syspath) + "/report_descriptor", std::ios::binary);
    std::vector<std::uint8_t> bytes;
    char c = 0;
    // One byte past the limit is enough for the reader to refuse it.
    while (bytes.size() <= HidReportDescriptor::maxBytes && in.get(c)) bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

} // namespace

std::optional<UdevHidDeviceList::HidId> UdevHidDeviceList::parseHidId(const std::string& text)
{
    unsigned bus = 0, vendor = 0, product = 0;
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%x:%x:%x%n", &bus, &vendor, &product, &consumed) != 3
        || static_cast<std::size_t>(consumed) != text.size())
        return std::nullopt;
    if (vendor > 0xFFFF || product > 0xFFFF) return std::nullopt;
    return HidId{bus, vendor, product};
}

std::string UdevHidDeviceList::locationOf(const std::string& phys)
{
    const auto slash = phys.rfind("/input");
    return slash == std::string::npos ? phys : phys.substr(0, slash);
}

std::vector<HidDeviceInfo> UdevHidDeviceList::devices() const
{
    std::vector<HidDeviceInfo> out;
    std::unique_ptr<udev, decltype(&udev_unref)> context(udev_new(), udev_unref);
    if (!context) return out;
    std::unique_ptr<udev_enumerate, decltype(&udev_enumerate_unref)> scan(udev_enumerate_new(context.get()),
                                                                         udev_enumerate_unref);
    if (!scan) return out;
    udev_enumerate_add_match_subsystem(scan.get(), "hidraw");
    udev_enumerate_scan_devices(scan.get());
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(scan.get()))
    {
        std::unique_ptr<udev_device, decltype(&udev_device_unref)> node(
            udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)), udev_device_unref);
        if (!node) continue;
        // The parent is owned by the node.
        udev_device* hid = udev_device_get_parent_with_subsystem_devtype(node.get(), "hid", nullptr);
        if (!hid) continue;
        HidDeviceInfo info;
        const auto id = parseHidId(property(hid, "HID_ID"));
        if (id) {
            info.vendorID = id->vendor;
            info.productID = id->product;
            info.builtIn = id->bus == busI2C;
        }
        info.product = property(hid, "HID_NAME");
        info.location = locationOf(property(hid, "HID_PHYS"));
        if (const char* path = udev_device_get_syspath(hid)) info.reportDescriptor = readDescriptor(path);
        out.push_back(std::move(info));
    }
    return out;
}

} // namespace vorn
