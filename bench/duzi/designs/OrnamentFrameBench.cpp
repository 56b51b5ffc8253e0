// Warm frames of the designs' ornaments at 520 points, scale 2, at 120 Hz: the gallery's ornament ring
// of each design, built and drawn frame after frame on one renderer, as its ornaments move (solaris:
// moons moving, the sun breathing, a moon lit; original: the pointer along a seat's rim over a bloom;
// obsidian: the sweep growing; console: the halo pulsing, then lit; dial: a seat hovered).
// `worst_ms` is the slowest frame seen on the wall clock, `worst_cpu_ms` in this thread's CPU time (what
// the frame itself costs, without the waits of a busy machine); `rasterised_per_frame` counts the kept
// pictures drawn afresh (a warm frame should mostly composite), `redrawn_kpixels_per_frame` the
// thousands of image pixels cleared and drawn again. Also the rim light's polyline and nearest position
// for one seat of a 12-seat ring.
#include "ThreadCpuClock.h"
#include "OrnamentScenes.h"
#include "BenchApplication.h"

#include "duzi/designs/pieces/DuziRimSliver.h"
#include "toolkit/render/LayerRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numbers>
#include <string>


namespace {

void DesignWarmFrame(benchmark::State& state, vorn::DuziThemeKind design)
{
    vorn::bench::ensureGuiApplication();
    constexpr double scale = 2;
    QImage image(1120, 1120, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    vorn::LayerRenderer renderer;
    vorn::OrnamentStage stage;
    vorn::FrameDamage shown; // what the image holds: each frame draws again only what changed
    double t = 0;
    const auto frame = [&] {
        t += 1.0 / 120;
        vorn::LayerTree tree = vorn::ornamentRingTree(design, true, t, stage);
        stage.store.endFrame(t);
        stage.store.beginFrame();
        renderer.renderChanged(image, std::move(tree), scale, shown);
    };
    for (int i = 0; i < 240; ++i) frame(); // warm: two seconds of frames
    double worst = 0;
    double worstCpu = 0;
    double total = 0;
    const std::uint64_t rasterisedBefore = renderer.statistics().rasterised;
    const std::uint64_t redrawnBefore = renderer.statistics().redrawnPixels;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = vorn::bench::threadCpuSeconds() * 1e3;
        frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        worstCpu = std::max(worstCpu, vorn::bench::threadCpuSeconds() * 1e3 - startCpu);
        total += ms;
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["mean_ms"] = state.iterations() ? total / static_cast<double>(state.iterations()) : 0;
    state.counters["rasterised_per_frame"] =
        state.iterations() ? static_cast<double>(renderer.statistics().rasterised - rasterisedBefore) / static_cast<double>(state.iterations()) : 0;
    state.counters["redrawn_kpixels_per_frame"] =
        state.iterations() ? static_cast<double>(renderer.statistics().redrawnPixels - redrawnBefore) / 1e3 / static_cast<double>(state.iterations()) : 0;
}

void RimSliverBuild(benchmark::State& state)
{
    vorn::DuziSlotShape seat;
    seat.kind = vorn::DuziSlotShape::Sector{10};
    const double step = 2 * std::numbers::pi / 12;
    seat.startAngle = -std::numbers::pi / 2 - step / 2 + 0.02;
    seat.endAngle = -std::numbers::pi / 2 + step / 2 - 0.02;
    seat.innerRadius = 120;
    seat.outerRadius = 250;
    double x = 0;
    for (auto _ : state) {
        x = x > 40 ? -40 : x + 0.75;
        const vorn::DuziRimPolyline rim(vorn::duziRimSectorPoints(seat));
        benchmark::DoNotOptimize(vorn::duziRimNearest(rim, {x, -240}));
    }
}
BENCHMARK(RimSliverBuild)->Unit(benchmark::kMicrosecond);

const bool registered = [] {
    for (const auto design : {vorn::DuziThemeKind::solaris, vorn::DuziThemeKind::original, vorn::DuziThemeKind::obsidian,
                              vorn::DuziThemeKind::console, vorn::DuziThemeKind::dial}) {
        const std::string name(vorn::DuziCaseNames<vorn::DuziThemeKind>::names[static_cast<std::size_t>(design)]);
        benchmark::RegisterBenchmark(("DesignWarmFrame/" + name).c_str(),
                                     [design](benchmark::State& state) { DesignWarmFrame(state, design); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
    return true;
}();

} // namespace
