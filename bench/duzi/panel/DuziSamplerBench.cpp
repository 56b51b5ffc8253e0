// One pointer sample of a shown ring, as the panel runs it 120 times a second: find the geometry by
// its cache key, turn the global pointer into ring coordinates, hit-test it against the seats and the
// open fan, test the hub and find where the pointer light goes (the hovered seat's centre).

#include "duzi/panel/DuziExpansion.h"
#include "duzi/panel/DuziGeometry.h"

#include "model/DuziConfiguration.h"

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

using namespace vorn;

namespace {

struct Sampler {
    DuziConfiguration config;
    std::vector<int> counts;
    std::optional<DuziGeometry::CacheKey> key;
    std::optional<DuziGeometry> geometry;
    SolarisClock clock;
    DuziPoint centre{1200, 700};

    const DuziGeometry& hoverGeometry()
    {
        DuziGeometry::CacheKey next(static_cast<int>(counts.size()), config, config.appearance, counts.back(), counts);
        if (!key || !(*key == next)) {
            DuziGeometry g(static_cast<int>(counts.size()), config, counts.back());
            g.solarisClock = &clock;
            geometry = g;
            key = std::move(next);
        }
        return *geometry;
    }

    // The hit and the light's target for one pointer position.
    DuziPoint tick(DuziPoint pointer, std::optional<DuziGeometry::OpenFan> fan, std::optional<DuziFanOrigin> origin,
                   double now)
    {
        const DuziGeometry& g = hoverGeometry();
        if (g.isSolaris) clock.advance(now);
        const DuziPoint q = DuziPoint::ringOffset(pointer, centre);
        const auto hit = g.slot(q, counts, fan, origin);
        if (g.isSolaris) clock.paused = hit.has_value();
        const bool onHub = g.isCentre(q);
        if (onHub) return {0, 0};
        if (!hit) return q;
        if (hit->isExpansion())
            return g.expansionIconOffset(static_cast<int>(hit->slot), fan->count, fan->centreAngle, origin);
        const int layer = static_cast<int>(hit->layer);
        return g.iconOffset(layer, static_cast<int>(hit->slot), counts[static_cast<std::size_t>(layer)]);
    }
};

void runSamples(benchmark::State& state, Sampler& sampler, std::optional<DuziGeometry::OpenFan> fan,
                std::optional<DuziFanOrigin> origin)
{
    // A pointer sweeping round the ring and across the fan, a new position every sample.
    std::vector<DuziPoint> path;
    for (int i = 0; i < 720; ++i) {
        const double r = 20 + (i % 90) * 3.0;
        path.push_back(sampler.centre + DuziGeometry::point({i * 0.5, r}) * 1.0);
    }
    std::size_t i = 0;
    double now = 1;
    for (auto _ : state) {
        now += 1.0 / 120;
        benchmark::DoNotOptimize(sampler.tick(path[i], fan, origin, now));
        i = (i + 1) % path.size();
    }
}

void classicTick(benchmark::State& state)
{
    Sampler sampler;
    sampler.config.appearance.theme = DuziThemeKind::original;
    sampler.counts = {8, 10, 12};
    runSamples(state, sampler, DuziGeometry::OpenFan{90, 6}, DuziFanOrigin{0, 8, 2});
}

void obsidianTick(benchmark::State& state)
{
    Sampler sampler;
    sampler.config.appearance.theme = DuziThemeKind::obsidian;
    sampler.counts = {8, 10, 12};
    runSamples(state, sampler, DuziGeometry::OpenFan{90, 6}, DuziFanOrigin{0, 8, 2});
}

// Solaris: the orbits turn, so the moons of the open fan are recomputed on every sample.
void solarisTick(benchmark::State& state)
{
    Sampler sampler;
    sampler.config.appearance.theme = DuziThemeKind::solaris;
    sampler.counts = {12};
    runSamples(state, sampler, DuziGeometry::OpenFan{0, 12}, DuziFanOrigin{0, 12, 0});
}

} // namespace

BENCHMARK(classicTick);
BENCHMARK(obsidianTick);
BENCHMARK(solarisTick);
