#pragma once
// The device access the vendor button service needs: the attached command interface of a catalogue
// model, and one output report sent to it.

#include "input/vendor/DuziVendorButtonProfile.h"

#include <optional>
#include <set>

namespace vorn {

struct DuziVendorDeviceInfo {
    std::int64_t vendorID = 0;
    std::int64_t productID = 0;
    std::int64_t usagePage = -1; // -1 when the device does not say
    std::int64_t usage = -1;
    std::optional<std::size_t> maxOutputReportSize; // none when the device does not say
    bool builtIn = false;
    friend bool operator==(const DuziVendorDeviceInfo&, const DuziVendorDeviceInfo&) = default;
};

class DuziVendorTransport {
public:
    virtual ~DuziVendorTransport() = default;
    // None when the catalogue does not know the model or no attached interface matches its profile.
    virtual std::optional<DuziVendorDeviceInfo> inspect(std::int64_t vendorID, std::int64_t productID) const = 0;
    // The command carries its final bytes; true when the device took the whole report.
    virtual bool send(const DuziVendorCommand& command, std::int64_t vendorID, std::int64_t productID) = 0;
};

class DuziVendorApprovalStore {
public:
    virtual ~DuziVendorApprovalStore() = default;
    virtual std::set<DuziVendorDevice> load() const = 0;
    virtual void save(const std::set<DuziVendorDevice>& devices) = 0;
};

} // namespace vorn
