// The fan-owned set and ring removal on a configuration at the ring limit (1024 rings), the sizes the
// settings window runs them on after every edit of the ring list.

#include "model/DuziConfigurationStructure.h"
#include "model/DuziFanOwnership.h"
#include "model/DuziLimits.h"

#include <benchmark/benchmark.h>

namespace vorn {
namespace {

DuziGroup ring(bool trigger)
{
    DuziGroup group;
    group.id = Uuid::random();
    group.name = "Ring";
    group.hasShortcut = trigger;
    for (int layer = 0; layer < 3; ++layer) group.layers.push_back(DuziLayer::empty(12));
    return group;
}

void open(DuziGroup& from, std::size_t slot, const Uuid& target)
{
    DuziAction& action = from.layers[slot / 12].slots[slot % 12];
    action.kind = DuziActionKind::group;
    action.groupID = target;
}

// Eight rings of their own, each the root of a tree of fans four wide; every eighth fan is also
// opened from a second root, and 36 slots a ring.
DuziConfiguration fanTrees()
{
    DuziConfiguration configuration;
    const std::size_t count = DuziLimits::maximumEntries;
    for (std::size_t i = 0; i < count; ++i) configuration.groups.push_back(ring(i < 8));
    std::vector<std::size_t> used(count, 0);
    for (std::size_t i = 8; i < count; ++i) {
        const std::size_t parent = i < 40 ? (i - 8) % 8 : 8 + (i - 40) / 4;
        open(configuration.groups[parent], used[parent]++, configuration.groups[i].id);
        if (i % 8 == 0) open(configuration.groups[(i / 8) % 8], used[(i / 8) % 8]++ % 36, configuration.groups[i].id);
    }
    return configuration;
}

// The worst case of orphan resolution: no triggers, one root, and 1023 rings in pairs (one opening
// the other) that no root reaches, so every pair is a cluster of its own to resolve.
DuziConfiguration orphans()
{
    DuziConfiguration configuration;
    const std::size_t count = DuziLimits::maximumEntries;
    for (std::size_t i = 0; i < count; ++i) configuration.groups.push_back(ring(false));
    for (std::size_t i = 1; i + 1 < count; i += 2) open(configuration.groups[i], 0, configuration.groups[i + 1].id);
    return configuration;
}

void BM_FanOwnedTrees(benchmark::State& state)
{
    const DuziConfiguration configuration = fanTrees();
    for (auto _ : state) benchmark::DoNotOptimize(fanOwnedDuziIDs(configuration, true));
}
BENCHMARK(BM_FanOwnedTrees)->Unit(benchmark::kMicrosecond);

void BM_FanOwnedOrphans(benchmark::State& state)
{
    const DuziConfiguration configuration = orphans();
    for (auto _ : state) benchmark::DoNotOptimize(fanOwnedDuziIDs(configuration, true));
}
BENCHMARK(BM_FanOwnedOrphans)->Unit(benchmark::kMicrosecond);

// Removing the first ring: its whole tree (about a quarter of the fans) goes with it.
void BM_RemoveFirstRing(benchmark::State& state)
{
    const DuziConfiguration configuration = fanTrees();
    DuziConfiguration copy;
    for (auto _ : state) {
        state.PauseTiming(); // copying, and dropping the last copy, is not the removal's work
        copy = configuration;
        state.ResumeTiming();
        benchmark::DoNotOptimize(removeDuzi(copy, copy.groups.front().id));
    }
}
BENCHMARK(BM_RemoveFirstRing)->Unit(benchmark::kMicrosecond);

// Removing one fan deep in a tree: no cascade, every group slot still searched.
void BM_RemoveOneFan(benchmark::State& state)
{
    const DuziConfiguration configuration = fanTrees();
    DuziConfiguration copy;
    for (auto _ : state) {
        state.PauseTiming(); // copying, and dropping the last copy, is not the removal's work
        copy = configuration;
        state.ResumeTiming();
        benchmark::DoNotOptimize(removeDuzi(copy, copy.groups[900].id));
    }
}
BENCHMARK(BM_RemoveOneFan)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorn
