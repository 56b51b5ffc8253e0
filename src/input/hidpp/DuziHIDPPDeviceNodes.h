#pragma once
// The driver's nodes as the system gives them: what a node's handle says of it (its device node,
// physical path, bound driver and largest output report), and writes through the report writer.
// A paired device's node has a physical path ending in ":1" to ":6", the receiver slot its reports
// carry; every other node speaks as 0xFF. A receiver's own node is never attached: its devices are
// reached through their own nodes.

#include "input/hidpp/DuziHIDPPNodes.h"

#include <string_view>

namespace vorn {

class HidReportWriter;

class DuziHIDPPDeviceNodes final : public DuziHIDPPNodes {
public:
    static constexpr std::string_view receiverDriver = "logitech-djreceiver";

    explicit DuziHIDPPDeviceNodes(HidReportWriter& writer) : writer_(writer) {}

    std::optional<DuziHIDPPNode> describe(const HidHandle& handle) const override;
    bool write(const HidHandle& handle, std::span<const std::uint8_t> report) override;

    // The receiver slot a physical path ends in, 0xFF when it names none.
    static std::uint8_t deviceIndexOf(std::string_view phys);

private:
    HidReportWriter& writer_;
};

} // namespace vorn
