#pragma once
// Sends one output report to a HID device node: the report id first (0 for a device without ids),
// then the bytes. True only when the device took all of it.

#include <cstdint>
#include <span>
#include <string>

namespace vorn {

class HidReportWriter {
public:
    virtual ~HidReportWriter() = default;
    virtual bool write(const std::string& node, std::uint8_t reportID, std::span<const std::uint8_t> bytes) = 0;
};

} // namespace vorn
