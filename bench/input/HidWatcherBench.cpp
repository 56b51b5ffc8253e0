// The device watcher's hot path, per input report of a 1000 Hz mouse: splitting what the node
// gives into reports, decoding each against the descriptor with the change check, and the watcher's
// filter and dispatch. A motion report changes no value; a button report reaches its bound action.

#include "base/FakeScheduler.h"
#include "input/DuziHIDWatcher.h"
#include "platform/HidReportDecoder.h"
#include "platform/fake/FakeHidDevices.h"

#include <benchmark/benchmark.h>

namespace vorn {
namespace {

// Buttons 1-5, X/Y/wheel (16 bits), pan and a consumer key: 9-byte reports without ids.
const std::vector<std::uint8_t> mouse{
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29, 0x05, 0x15, 0x00,
    0x25, 0x01, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0x95, 0x01, 0x75, 0x03, 0x81, 0x01, 0x05, 0x01, 0x09, 0x30,
    0x09, 0x31, 0x09, 0x38, 0x16, 0x01, 0x80, 0x26, 0xFF, 0x7F, 0x75, 0x10, 0x95, 0x03, 0x81, 0x06, 0x05, 0x0C,
    0x0A, 0x38, 0x02, 0x15, 0x81, 0x25, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x06, 0x05, 0x0C, 0x0A, 0x23, 0x02,
    0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0x75, 0x07, 0x95, 0x01, 0x81, 0x01, 0xC0, 0xC0};

struct Bed {
    FakeScheduler clock{1000};
    FakeHidDevices devices;
    DuziHIDWatcher watcher{{devices, clock, [](std::function<void()> work) { work(); }, [] { return std::nullopt; },
                            [](const std::optional<DuziHIDSignature>&) {}, [](std::int64_t, bool) {}, nullptr}};
    HidReportDecoder decoder{*HidReportDescriptor::read(mouse).summary};
    const HidHandle handle{1, 7, "Trail Mouse", 0x1038, 0x1702};
    std::vector<HidInputValue> values;
    long opened = 0;

    Bed()
    {
        std::unordered_map<DuziHIDSignature, DuziHIDWatcher::Action> bindings;
        for (std::int64_t b = 2; b <= 16; ++b) bindings[{9, b, "Trail Mouse"}] = [this] { ++opened; };
        watcher.setBindings(std::move(bindings), [](const DuziHIDSignature&) {}, [](const DuziHIDSignature&) {});
        clock.runPending();
    }
    void read(const std::vector<std::uint8_t>& bytes)
    {
        values.clear();
        decoder.feed(bytes, [&](std::span<const std::uint8_t> report) { decoder.decode(report, values); });
        for (const auto& v : values) watcher.inputValue(handle, v);
    }
};

void WatcherMotionReport(benchmark::State& state)
{
    Bed bed;
    std::vector<std::uint8_t> report{0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::uint8_t x = 0;
    for (auto _ : state) {
        report[1] = ++x; // every report moves
        report[3] = static_cast<std::uint8_t>(x * 3);
        bed.read(report);
        benchmark::DoNotOptimize(bed.values.data());
    }
}
BENCHMARK(WatcherMotionReport);

void WatcherButtonPress(benchmark::State& state)
{
    Bed bed;
    const std::vector<std::uint8_t> down{0x08, 0, 0, 0, 0, 0, 0, 0, 0}; // button 4
    const std::vector<std::uint8_t> up{0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (auto _ : state) {
        bed.read(down);
        state.PauseTiming();
        bed.read(up);
        bed.clock.advance(0.5); // past the merge window
        state.ResumeTiming();
    }
    if (bed.opened != static_cast<long>(state.iterations())) state.SkipWithError("a press did not reach its action");
}
BENCHMARK(WatcherButtonPress);

} // namespace
} // namespace vorn
