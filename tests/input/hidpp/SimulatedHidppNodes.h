#pragma once
// Nodes in front of simulated HID++ devices: each handle reaches one device, and every write
// remembers the handle it went through.

#include "SimulatedHidppDevice.h"
#include "input/hidpp/DuziHIDPPNodes.h"

#include <map>
#include <vector>

namespace vorn::testing {

class SimulatedHidppNodes final : public DuziHIDPPNodes {
public:
    struct Node {
        DuziHIDPPNode info;
        SimulatedHidppDevice* device = nullptr;
    };
    std::map<std::uint64_t, Node> nodes;
    std::vector<std::uint64_t> writtenThrough;

    std::optional<DuziHIDPPNode> describe(const HidHandle& handle) const override
    {
        auto found = nodes.find(handle.id);
        return found == nodes.end() ? std::nullopt : std::optional<DuziHIDPPNode>(found->second.info);
    }
    bool write(const HidHandle& handle, std::span<const std::uint8_t> report) override
    {
        writtenThrough.push_back(handle.id);
        auto found = nodes.find(handle.id);
        return found != nodes.end() && found->second.device->write(report);
    }
};

} // namespace vorn::testing
