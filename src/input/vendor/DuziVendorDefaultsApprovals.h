#pragma once
// The devices the user asked to keep turned over, in the defaults under "vorn.vendorApprovals": an
// array of "vendor:product" strings in decimal, sorted. Malformed entries are skipped on load and
// vanish on the next save.

#include "input/vendor/DuziVendorTransport.h"

#include <string>

namespace vorn {

class Defaults;

class DuziVendorDefaultsApprovals final : public DuziVendorApprovalStore {
public:
    static constexpr const char* key = "vorn.vendorApprovals";
    static constexpr std::size_t maxEntries = 256;

    explicit DuziVendorDefaultsApprovals(Defaults& defaults) : defaults_(defaults) {}

    std::set<DuziVendorDevice> load() const override;
    void save(const std::set<DuziVendorDevice>& devices) override;

    // One stored string: its pieces between colons (empty ones dropped) that read as decimal
    // integers; exactly two make a device.
    static std::optional<DuziVendorDevice> parse(const std::string& text);

private:
    Defaults& defaults_;
};

} // namespace vorn
