#pragma once
// What the driver needs of the device nodes behind its handles: how large an output report a node
// takes, which device index its reports carry (0xFF for corded, direct and Bluetooth devices, the
// receiver slot 1…6 for a paired one), and the write of one output report.

#include "platform/HidDeviceManager.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vorn {

struct DuziHIDPPNode {
    std::size_t maxOutputReportSize = 0;
    std::uint8_t deviceIndex = 0xFF;
};

class DuziHIDPPNodes {
public:
    virtual ~DuziHIDPPNodes() = default;
    // None for a node the driver must not attach (gone, or a receiver's own node).
    virtual std::optional<DuziHIDPPNode> describe(const HidHandle& handle) const = 0;
    // Any thread; true only when the whole report was written.
    virtual bool write(const HidHandle& handle, std::span<const std::uint8_t> report) = 0;
};

} // namespace vorn
