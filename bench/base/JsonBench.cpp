// Parsing and writing a configuration-sized JSON document (about 1 MB): the cost of loading and saving
// the defaults at start and after every edit.

#include "base/Json.h"

#include <benchmark/benchmark.h>

namespace {

std::string sampleDocument()
{
    vorn::Json rings = vorn::Json::array();
    // What rings.dump() would measure, counted ring by ring: dumping the whole array after every ring
    // took seconds under the sanitizers.
    std::size_t size = 2; // "[]"
    for (int ring = 0; size < 1'000'000; ++ring) {
        vorn::Json layers = vorn::Json::array();
        for (int layer = 0; layer < 3; ++layer) {
            vorn::Json slots = vorn::Json::array();
            for (int slot = 0; slot < 12; ++slot)
                slots.push_back({{"id", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"},
                                 {"kind", "app"},
                                 {"title", "Slot \u00e9 " + std::to_string(slot)},
                                 {"target", "/usr/share/applications/org.example.App.desktop"},
                                 {"tint", "custom"},
                                 {"tintCustom", "#7AA2FF"},
                                 {"scale", 1.25 + slot}});
            layers.push_back({{"slots", slots}});
        }
        vorn::Json entry = {{"id", ring}, {"name", "Ring " + std::to_string(ring)}, {"layers", layers}};
        size += entry.dump().size() + (ring > 0 ? 1 : 0); // and the comma before it
        rings.push_back(std::move(entry));
    }
    return vorn::Json{{"version", 3}, {"groups", rings}}.dump();
}

void parseConfiguration(benchmark::State& state)
{
    const std::string text = sampleDocument();
    for (auto _ : state) {
        auto parsed = vorn::parseJson(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(parseConfiguration)->Unit(benchmark::kMillisecond);

void dumpConfiguration(benchmark::State& state)
{
    const auto value = vorn::parseJson(sampleDocument()).value();
    for (auto _ : state) {
        auto text = vorn::dumpJson(value);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(dumpConfiguration)->Unit(benchmark::kMillisecond);

} // namespace
