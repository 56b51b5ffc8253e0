#include "SimulatedHidppDevice.h"
#include "base/FakeScheduler.h"
#include "input/hidpp/DuziHIDPP.h"
#include "platform/fake/MemoryDefaults.h"

#include <benchmark/benchmark.h>

namespace vorn {
namespace {

using Bytes = std::vector<std::uint8_t>;

class Nodes final : public DuziHIDPPNodes {
public:
    testing::SimulatedHidppDevice* device = nullptr;
    std::optional<DuziHIDPPNode> describe(const HidHandle&) const override { return DuziHIDPPNode{20, 0xFF}; }
    bool write(const HidHandle&, std::span<const std::uint8_t> report) override { return device->write(report); }
};

// A ready link over the simulated device, answering at once.
struct Bed {
    FakeScheduler clock{1000};
    MemoryDefaults defaults;
    Nodes nodes;
    testing::SimulatedHidppDevice device{clock};
    DuziHIDPP driver{clock, defaults, nodes};
    HidHandle handle{1, 77, "MX Test", 0x046D, 0xC548};

    Bed()
    {
        nodes.device = &device;
        device.latency = 0;
        device.handles.push_back([this](const Bytes& r) { driver.handleInputReport(r, r[0], handle); });
        driver.setWanted({0xC3}, false);
        driver.attach(handle);
        clock.advance(10);
        device.written.reserve(1 << 20);
    }
};

void HidppForeignReport(benchmark::State& state)
{
    Bed bed;
    // The kernel driver's answer (software id 1) on the same device: not ours, not an event.
    Bytes report{0x11, 0xFF, 0x04, 0x01, 0x02};
    report.resize(20, 0);
    std::uint8_t flip = 0;
    for (auto _ : state) {
        report[6] = flip++; // defeat the duplicate filter's equality shortcut
        bed.driver.handleInputReport(report, 0x11, bed.handle);
    }
}
BENCHMARK(HidppForeignReport);

void HidppNoteInput(benchmark::State& state)
{
    Bed bed;
    for (auto _ : state) {
        bed.driver.noteInput(bed.handle);
    }
}
BENCHMARK(HidppNoteInput);

void HidppRequestRoundTrip(benchmark::State& state)
{
    Bed bed;
    auto link = bed.driver.links().front();
    const std::uint8_t parameters[] = {0x1B, 0x04};
    int answered = 0;
    for (auto _ : state) {
        link->queueLongReport(0, 0, parameters, [&answered](std::optional<Bytes> reply) { answered += reply ? 1 : 0; });
        bed.clock.runPending(); // the write's result, then the device's answer
        bed.clock.runPending();
        if (bed.device.written.size() > 500000) {
            bed.device.written.clear();
            bed.device.writtenAt.clear();
        }
    }
    if (answered != int(state.iterations())) {
        state.SkipWithError("a request went unanswered");
    }
}
BENCHMARK(HidppRequestRoundTrip);

} // namespace
} // namespace vorn
