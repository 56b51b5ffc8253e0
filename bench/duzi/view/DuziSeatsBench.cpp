// The seats drawn by the designs' kit: a warm frame of every design (one layer of 12 slots at scale 2,
// a new seat hovered each frame, caches warm: tree build plus render), one seat view built alone, and
// a ring at rest drawn on the ticks its own clockwork asks for (what a ring held open costs).
#include "ViewBenchRing.h"
#include "ShortPass.h"
#include "base/FakeScheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"
#include "toolkit/render/LayerRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

#undef slots

using namespace vorn;
using namespace vorn::bench;

namespace {

using Ring = BenchRing<DuziDesignKit>;

void DuziSeatsWarmFrame(benchmark::State& state)
{
    offscreenApplication("seats-bench");
    const DuziThemeKind design = everyDesign[state.range(0)];
    state.SetLabel(std::string(duziCaseName(design)) + (design == DuziThemeKind::original ? " (target 1 ms CPU)" : ""));
    Ring ring(design, true);
    LayerRenderer renderer;
    DuziViewFrame frame = DuziViewBody::build(ring.state, ring.scheduler.now());
    QImage image = frameImage(frame.tree, 2);
    // Every seat lit and at rest once, each long enough for its hover looks to settle.
    for (int slot = 0; slot < 12; ++slot) {
        ring.hover(slot);
        for (int i = 0, settle = bench::count(40); i < settle; ++i) {
            ring.scheduler.advance(1.0 / 60);
            renderer.warm(DuziViewBody::build(ring.state, ring.scheduler.now()).tree, 2);
        }
    }
    int slot = 0;
    const auto before = renderer.statistics();
    for (auto _ : state) {
        ring.hover(slot = (slot + 1) % 12);
        frame = ring.drawNextFrame(renderer, image);
    }
    // Keyed groups rasterised again per frame: what the moving hover looks cost beyond compositing.
    const auto after = renderer.statistics();
    state.counters["rasters_per_frame"] = double(after.rasterised - before.rasterised) / double(std::max<std::int64_t>(state.iterations(), 1));
}
BENCHMARK(DuziSeatsWarmFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

void DuziSeatViewBuilt(benchmark::State& state)
{
    Ring ring(everyDesign[state.range(0)], true);
    state.SetLabel(std::string(duziCaseName(everyDesign[state.range(0)])) + ": one seat's inputs, surface and hover looks");
    const DuziViewContext context = DuziViewContext::make(*ring.state.view(), ring.state, ring.scheduler.now());
    const DuziAction& action = ring.group.layers[0].slots[3];
    for (auto _ : state)
        benchmark::DoNotOptimize(DuziSeatLayers::duziSeat(context, 0, 3, action, false, 40, {1, 1, 1, 1}, context.design()));
}
BENCHMARK(DuziSeatViewBuilt)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// A settled ring that nothing touches, drawn each time its tree asks to be (a pulse, a moving light, an
// orbit; a design that asks for nothing is drawn 30 times a second all the same). `build ms` and `draw
// ms` split a tick's thread CPU; `share` is the core the ticks take at the rate the tree asks for.
void DuziRestingTick(benchmark::State& state)
{
    offscreenApplication("seats-bench");
    const DuziThemeKind design = everyDesign[state.range(0)];
    state.SetLabel(std::string(duziCaseName(design)));
    Ring ring(design, true);
    LayerRenderer renderer;
    DuziDesignEnvironment environment;
    const auto build = [&] {
        environment.mediaTime = ring.scheduler.now();
        environment.date = 8e8 + ring.scheduler.now();
        return DuziViewBody::build(ring.state, ring.scheduler.now(), environment);
    };
    DuziViewFrame frame = build();
    QImage image = frameImage(frame.tree, 2);
    double interval = 1.0 / 30;
    const auto tick = [&](double& buildMs, double& drawMs) {
        ring.scheduler.advance(interval);
        const double start = threadCpuMs();
        frame = build();
        const double built = threadCpuMs();
        interval = frame.tree.tickInterval.value_or(1.0 / 30);
        renderer.renderChanged(image, std::move(frame.tree), 2, ring.shown);
        buildMs += built - start;
        drawMs += threadCpuMs() - built;
    };
    double ignored = 0;
    for (int warm = 0, warmTicks = bench::count(200, 4); warm < warmTicks; ++warm) tick(ignored, ignored);
    double buildMs = 0, drawMs = 0;
    const auto before = renderer.statistics();
    for (auto _ : state) tick(buildMs, drawMs);
    const double n = static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    const auto after = renderer.statistics();
    state.counters["rasterised"] = static_cast<double>(after.rasterised - before.rasterised) / n;
    state.counters["redrawn kpx"] = static_cast<double>(after.redrawnPixels - before.redrawnPixels) / 1000 / n;
    state.counters["build ms"] = buildMs / n;
    state.counters["draw ms"] = drawMs / n;
    state.counters["interval ms"] = 1000 * interval;
    state.counters["share %"] = 100 * (buildMs + drawMs) / n / 1000 / interval;
}
BENCHMARK(DuziRestingTick)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

} // namespace
