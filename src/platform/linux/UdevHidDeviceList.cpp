/*
 * Lists the hidraw nodes udev knows at the time of the call, taking each node's details from
 * HidrawNodeInfo, and offers two text helpers for a device's id and its physical path.
 */
#include "platform/linux/UdevHidDeviceList.h"

#include "platform/linux/HidrawNodeInfo.h"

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

} // namespace

std::optional<UdevHidDeviceList::HidId> UdevHidDeviceList::parseHidId(const std::string& text)
{
    unsigned bus = 0, vendor = 0, product = 0;
    int consumed = 0;
    // The %n count shows whether the whole text was used: "0003:00001234:0000ABCD" gives bus 3,
    // vendor 0x1234 and product 0xABCD, while anything after the last number is refused.
    if (std::sscanf(text.c_str(), "%x:%x:%x%n", &bus, &vendor, &product, &consumed) != 3
        || static_cast<std::size_t>(consumed) != text.size())
        return std::nullopt;
    // The text has room for more digits than the 16 bits of an id.
    if (vendor > 0xFFFF || product > 0xFFFF) return std::nullopt;
    return HidId{bus, vendor, product};
}

std::string UdevHidDeviceList::locationOf(const std::string& phys)
{
    // Cuts at the last "/input", so "usb-0000:00:14.0-2/input0" and the same path with "/input1"
    // both give "usb-0000:00:14.0-2".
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
        // Nodes that have gone since the scan, or that give no details, are left out.
        if (!node) continue;
        const auto node_ = HidrawNodeInfo::of(node.get());
        if (!node_) continue;
        HidDeviceInfo info;
        info.vendorID = node_->vendorID;
        info.productID = node_->productID;
        // A device on the I2C bus is taken as built in.
        info.builtIn = node_->bus == busI2C;
        info.product = node_->product;
        info.location = node_->location;
        info.node = node_->devnode;
        info.reportDescriptor = node_->reportDescriptor;
        out.push_back(std::move(info));
    }
    return out;
}

} // namespace vorn
