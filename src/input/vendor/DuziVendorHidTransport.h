#pragma once
// The vendor commands' road to the devices: the attached HID devices of a model, the first whose
// first top-level collection is the profile's interface, its largest output report from its
// descriptor, and one output report written to its node.

#include "input/vendor/DuziVendorTransport.h"

#include <utility>
#include <vector>

namespace vorn {

class HidDeviceList;
class HidReportWriter;

class DuziVendorHidTransport final : public DuziVendorTransport {
public:
    DuziVendorHidTransport(const HidDeviceList& devices, HidReportWriter& writer) : devices_(devices), writer_(writer) {}

    std::optional<DuziVendorDeviceInfo> inspect(std::int64_t vendorID, std::int64_t productID) const override;
    bool send(const DuziVendorCommand& command, std::int64_t vendorID, std::int64_t productID) override;
    // The attached models the catalogue knows, each once, in the order the system lists them.
    std::vector<std::pair<const DuziVendorButtonProfile*, DuziVendorDevice>> connectedProfiles() const;

private:
    const HidDeviceList& devices_;
    HidReportWriter& writer_;
};

} // namespace vorn
