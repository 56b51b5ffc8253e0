/*
 * Finds the one HID interface of a mouse that takes its vendor command and writes reports to it.
 * `inspect` and `send` both go through `commandInterface`, so they apply the same match, but each
 * searches the device list afresh and nothing is cached between them.
 */
#include "input/vendor/DuziVendorHidTransport.h"

#include "platform/HidDeviceList.h"
#include "platform/HidReportDescriptor.h"
#include "platform/HidReportWriter.h"

#include <algorithm>

namespace vorn {
namespace {

struct Found {
    DuziVendorDeviceInfo info;
    std::string node;
};

// Gives nothing for a model outside the catalogue, or when no attached interface has the profile's
// usage.
std::optional<Found> commandInterface(const HidDeviceList& list, std::int64_t vendorID, std::int64_t productID)
{
    const auto* profile = DuziVendorButtonProfile::lookup(vendorID, productID);
    if (!profile) return std::nullopt;
    for (const auto& device : list.devices()) {
        // The listed ids are optional; a missing one differs from every number and is skipped.
        if (device.vendorID != vendorID || device.productID != productID) continue;
        const auto read = HidReportDescriptor::read(device.reportDescriptor);
        if (!read.summary || !read.summary->primaryUsage) continue;
        const auto primary = *read.summary->primaryUsage;
        if (primary.page != profile->interface.usagePage || primary.usage != profile->interface.usage) continue;
        Found found;
        found.info.vendorID = vendorID;
        found.info.productID = productID;
        found.info.usagePage = primary.page;
        found.info.usage = primary.usage;
        // A size of 0 is left unset, which makes the service refuse padded commands instead of
        // treating 0 as a real limit.
        if (read.summary->maxOutputReportSize > 0) found.info.maxOutputReportSize = read.summary->maxOutputReportSize;
        found.info.builtIn = device.builtIn;
        found.node = device.node;
        return found;
    }
    return std::nullopt;
}

} // namespace

std::optional<DuziVendorDeviceInfo> DuziVendorHidTransport::inspect(std::int64_t vendorID, std::int64_t productID) const
{
    const auto found = commandInterface(devices_, vendorID, productID);
    if (!found) return std::nullopt;
    return found->info;
}

bool DuziVendorHidTransport::send(const DuziVendorCommand& command, std::int64_t vendorID, std::int64_t productID)
{
    const auto found = commandInterface(devices_, vendorID, productID);
    // Without a node there is nowhere to write, so this counts as a failed send.
    if (!found || found->node.empty()) return false;
    return writer_.write(found->node, command.reportID, command.payload);
}

std::vector<std::pair<const DuziVendorButtonProfile*, DuziVendorDevice>> DuziVendorHidTransport::connectedProfiles() const
{
    std::vector<std::pair<const DuziVendorButtonProfile*, DuziVendorDevice>> out;
    std::set<DuziVendorDevice> seen;
    for (const auto& device : devices_.devices()) {
        if (!device.vendorID || !device.productID) continue;
        const DuziVendorDevice id{*device.vendorID, *device.productID};
        // One mouse can show up as several HID interfaces with the same ids; the set lets the
        // first through.
        if (!seen.insert(id).second) continue;
        if (const auto* profile = DuziVendorButtonProfile::lookup(id.vendorID, id.productID)) out.emplace_back(profile, id);
    }
    return out;
}

} // namespace vorn
