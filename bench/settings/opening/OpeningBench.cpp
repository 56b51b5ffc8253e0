// The Mouse sub-tab's hot paths, run on every redraw of its header: the wrapping placement of 64
// chips, and the chip list (the mouse plan of 1024 rings turned into chips).

#include <benchmark/benchmark.h>

#include "program/RingOpeningWiring.h"
#include "settings/opening/DuziButtonsInUseChips.h"
#include "settings/opening/DuziFlowArrangement.h"

#include "app/DuziMouseInput.h"

#include <vector>

namespace vorn {
namespace {

void BM_ArrangeRows(benchmark::State& state)
{
    std::vector<Vec2> sizes;
    for (int i = 0; i < 64; ++i) sizes.push_back({60.0 + (i * 37) % 90, i % 5 == 0 ? 30.0 : 26.0});
    for (auto _ : state) benchmark::DoNotOptimize(DuziFlowArrangement::arrangeRows(sizes, 560, 8, 8));
}
BENCHMARK(BM_ArrangeRows);

void BM_ButtonChips(benchmark::State& state)
{
    // 1024 rings: every fourth with an own button, every eighth a global one, some of them claimed
    // twice; twenty apps with their own buttons; a middle-click stand-in.
    std::vector<DuziGroup> rings(1024);
    for (std::size_t i = 0; i < rings.size(); ++i) {
        rings[i].id = Uuid::random();
        rings[i].name = "Ring " + std::to_string(i);
        if (i % 4 == 0) rings[i].mouseButton = 3 + static_cast<std::int64_t>(i % 20);
        if (i % 8 == 1) rings[i].globalMouseButton = 5 + static_cast<std::int64_t>(i % 12);
    }
    DuziAppProfileSet apps;
    for (int i = 0; i < 20; ++i)
        apps.assignments.push_back({"org.app" + std::to_string(i), "App " + std::to_string(i), {}, Uuid::random(), 10 + i, {}});
    const std::optional<DuziMouseInput> standIn = DuziMouseInput::standard(9);
    for (auto _ : state) {
        const auto plan = RingOpeningWiring::buttonsInUsePlan(rings, apps, standIn);
        benchmark::DoNotOptimize(DuziButtonsInUseChips::chipsOf(plan, apps));
    }
}
BENCHMARK(BM_ButtonChips)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorn
