// One bound press and its release through the monitor, with every bindable button bound and an
// observer set: what the tap's events cost before the ring opens.
#include "input/DuziMouseMonitor.h"

#include "base/FakeScheduler.h"
#include "platform/fake/FakeMouseButtonTap.h"

#include <benchmark/benchmark.h>

namespace vorn {
namespace {

void MouseMonitorBoundClick(benchmark::State& state)
{
    FakeScheduler clock;
    FakeMouseButtonTap tap;
    DuziMouseMonitor monitor(tap, clock, [] { return true; });
    std::int64_t opened = 0;
    std::map<std::int64_t, DuziMouseMonitor::Action> bindings;
    for (std::int64_t b = 1; b <= 31; ++b) bindings[b] = [&opened] { ++opened; };
    monitor.setBindings(std::move(bindings), [](std::int64_t) {});
    std::int64_t seen = 0;
    monitor.setObserver([&seen](std::int64_t) { ++seen; });
    for (auto _ : state) {
        benchmark::DoNotOptimize(monitor.handle({3, true, false}));
        benchmark::DoNotOptimize(monitor.handle({3, false, false}));
        clock.advance(0.2); // past the repeat window, so every press opens
    }
    benchmark::DoNotOptimize(opened + seen);
}
BENCHMARK(MouseMonitorBoundClick);

} // namespace
} // namespace vorn
