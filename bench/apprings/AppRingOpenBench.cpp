// What every ring opening asks of a set of 200 app rings (whether the app's automatic ring is due to
// be planned again, and which of its rings opens), and what a start costs when all 200 are stale:
// planning them again from the built-in tables over a 16-ring main configuration, then dropping the
// empty layers of their first rings.

#include "apprings/DuziAppRingSetEdits.h"
#include "apprings/DuziAppRingStatus.h"
#include "apprings/DuziAutomaticAppRings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace vorn;

DuziConfiguration mainConfiguration(std::size_t rings)
{
    DuziConfiguration main;
    for (std::size_t r = 0; r < rings; ++r) {
        DuziGroup ring;
        ring.id = Uuid::random();
        ring.name = "Ring " + std::to_string(r);
        ring.hasShortcut = r == 0;
        ring.layers = {DuziLayer::empty(12), DuziLayer::empty(8)};
        main.groups.push_back(std::move(ring));
    }
    return main;
}

const char* const knownApps[] = {"org.gnome.TextEditor", "firefox", "org.gimp.GIMP", "org.example.Unknown"};

// 200 automatic rings made for apps over `made`, judged against `main`.
DuziAppProfileSet twoHundredRings(const DuziConfiguration& made)
{
    DuziAppProfileSet set;
    for (int i = 0; i < 200; ++i) {
        const std::string id = std::string(knownApps[i % 4]) + "." + std::to_string(i);
        ensureAppDuzi(set, {id, "App " + std::to_string(i), std::nullopt, std::string("vorn")}, made,
                      [] { return std::vector<DuziDiscoveredCommand>{}; });
    }
    return set;
}

void openTimeQuestions(benchmark::State& state)
{
    const DuziConfiguration main = mainConfiguration(16);
    const DuziAppProfileSet set = twoHundredRings(main);
    const std::optional<std::string> app = std::string("org.example.Unknown.199"); // the last assignment
    for (auto _ : state) {
        const DuziAppProfile* profile = set.profileForApp(app);
        bool due = profile && needsGenerating(*profile, main);
        benchmark::DoNotOptimize(due);
        auto opens = appDuziStatusForOpen(set, app, main.groups[0], main);
        benchmark::DoNotOptimize(opens);
    }
}
BENCHMARK(openTimeQuestions)->Unit(benchmark::kMicrosecond);

void replanStaleRingsAtLoad(benchmark::State& state)
{
    DuziConfiguration earlier = mainConfiguration(16);
    earlier.groups[0].layers = {DuziLayer::empty(8)};
    const DuziAppProfileSet stale = twoHundredRings(earlier);
    const DuziConfiguration main = mainConfiguration(16);
    for (auto _ : state) {
        state.PauseTiming();
        DuziAppProfileSet set = stale;
        state.ResumeTiming();
        regenerateStaleRings(set, main);
        compactRings(set);
        benchmark::DoNotOptimize(set);
    }
}
BENCHMARK(replanStaleRingsAtLoad)->Unit(benchmark::kMillisecond);

} // namespace
