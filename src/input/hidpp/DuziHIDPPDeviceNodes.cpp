#include "input/hidpp/DuziHIDPPDeviceNodes.h"

#include "platform/HidReportWriter.h"

namespace vorn {

std::uint8_t DuziHIDPPDeviceNodes::deviceIndexOf(std::string_view phys)
{
    // "usb-0000:00:14.0-2/input2:3": one digit after the last colon, and only 1…6.
    const auto colon = phys.rfind(':');
    if (colon == std::string_view::npos || colon + 2 != phys.size()) return 0xFF;
    const char slot = phys[colon + 1];
    return slot >= '1' && slot <= '6' ? std::uint8_t(slot - '0') : std::uint8_t(0xFF);
}

std::optional<DuziHIDPPNode> DuziHIDPPDeviceNodes::describe(const HidHandle& handle) const
{
    if (handle.node.empty() || handle.driver == receiverDriver) return std::nullopt;
    return DuziHIDPPNode{handle.maxOutputReportSize, deviceIndexOf(handle.phys)};
}

bool DuziHIDPPDeviceNodes::write(const HidHandle& handle, std::span<const std::uint8_t> report)
{
    // The report's first byte is its id; the writer puts it in front of the rest again.
    if (report.empty() || handle.node.empty()) return false;
    return writer_.write(handle.node, report[0], report.subspan(1));
}

} // namespace vorn
