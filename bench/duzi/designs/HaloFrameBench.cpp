// Warm frames of a live halo ring (520 points, scale 2, 120 Hz): each frame builds the ring's tree and
// draws it. `halo`: concept 0 with the pointer moving to the next seat every 0.3 s, so the charge light,
// spill, squash and echo are all moving; `halo-aurora`: concept 4 with one seat hovered. `worst_ms` is
// the slowest frame seen by the wall clock, `worst_cpu_ms` by this thread's CPU clock (on a busy machine
// the wall clock also counts the waits for a core).
#include "HaloScenes.h"
#include "BenchApplication.h"
#include "ShortPass.h"
#include "ThreadCpuClock.h"

#include "toolkit/render/LayerRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

void DesignWarmFrame(benchmark::State& state, int concept_, bool moving)
{
    vorn::bench::ensureGuiApplication();
    constexpr double kScale = 2;
    constexpr double kFrame = 1.0 / 120;
    vorn::HaloRingRun run(concept_, true);
    vorn::LayerRenderer renderer;
    QImage image;
    vorn::FrameDamage shown; // what the image holds: each frame draws again only what changed
    int frames = 0;
    int seat = 0;
    run.hover(seat);
    const auto frame = [&] {
        if (moving && frames > 0 && frames % 36 == 0) run.hover(seat = (seat + 1) % 12); // every 0.3 s
        ++frames;
        renderer.renderChanged(image, run.frame(kFrame), kScale, shown);
    };
    for (int i = 0, warm = vorn::bench::count(240, 2); i < warm; ++i) frame(); // warm: two seconds of frames
    const auto before = renderer.statistics();
    double worst = 0;
    double worstCpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = vorn::bench::threadCpuSeconds();
        frame();
        worstCpu = std::max(worstCpu, (vorn::bench::threadCpuSeconds() - cpuStart) * 1e3);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
    const auto after = renderer.statistics();
    // Keyed groups rasterised again per frame: what a moving look costs beyond compositing.
    state.counters["rasters_per_frame"] = double(after.rasterised - before.rasterised) / double(state.iterations());
}

BENCHMARK_CAPTURE(DesignWarmFrame, halo, 0, true)->Name("DesignWarmFrame/halo")->Unit(benchmark::kMillisecond)->Iterations(vorn::bench::count(720));
BENCHMARK_CAPTURE(DesignWarmFrame, halo_aurora, 4, false)->Name("DesignWarmFrame/halo-aurora")->Unit(benchmark::kMillisecond)->Iterations(vorn::bench::count(720));

} // namespace
