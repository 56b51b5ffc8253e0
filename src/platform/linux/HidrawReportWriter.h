#pragma once
// Output reports written to a hidraw node: opened for writing, the report id and the bytes in one
// write (the kernel takes one report per write), closed again.

#include "platform/HidReportWriter.h"

namespace vorn {

class HidrawReportWriter final : public HidReportWriter {
public:
    static constexpr std::size_t maxReport = 4096;
    bool write(const std::string& node, std::uint8_t reportID, std::span<const std::uint8_t> bytes) override;
};

} // namespace vorn
