// Warm frames of the designs' ornaments at scale 2, at 120 Hz: the gallery's ornament ring of each
// design, built and drawn frame after frame on one renderer, as its ornaments move (solaris: moons
// moving, the sun breathing, a moon lit; original: the pointer along a seat's rim over a bloom;
// obsidian: the sweep growing; console: the halo pulsing, then lit; dial: a seat hovered).
// Each repeat draws the ring from t = 0 on a fresh renderer and stage, two seconds unmeasured to warm
// it, then measures the next six seconds frame by frame (t = 2 to 8); the repeats draw the same frames.
// `mean_ms` and `cpu_ms` are per measured frame on the wall clock and in this thread's CPU time (what
// the frame itself costs, without the waits of a busy machine); `worst_ms` and `worst_cpu_ms` are the
// slowest frame seen. `worst_repeatable_ms` and `worst_repeatable_cpu_ms` are the slowest frame of the
// six seconds at its best over the repeats: a frame that is dear every time, not one that waited for
// the machine or was cut short by it; `worst_repeatable_at_s` is when that frame (in CPU time) is drawn.
// `rasterised_per_frame` counts the kept pictures drawn afresh (a warm frame should mostly composite),
// `redrawn_kpixels_per_frame` the thousands of image pixels cleared and drawn again. Also the rim
// light's polyline and nearest position for one seat of a 12-seat ring.
#include "RepeatableWorst.h"
#include "ThreadCpuClock.h"
#include "OrnamentScenes.h"
#include "BenchApplication.h"
#include "ShortPass.h"

#include "duzi/designs/pieces/DuziRimSliver.h"
#include "toolkit/render/LayerRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>


namespace {

// The frames measured: after two seconds of warm frames, six seconds of the ring (t = 2 to 8: three
// obsidian rounds, console's halo lit from 4 to 6 and its turns on and off, original's pointer over a
// whole sweep and back), drawn again from t = 0 on a fresh renderer and stage for each of kRuns repeats.
const int kWarmFrames = vorn::bench::count(240, 2);
const int kMeasuredFrames = vorn::bench::count(720, 2);
const int kRuns = vorn::bench::count(5);

// One ring drawn from t = 0: everything a frame keeps from the last lives here, so a repeat draws the
// same frames from the same start.
struct RingRun {
    explicit RingRun(vorn::DuziThemeKind design) : design(design)
    {
        image.setDevicePixelRatio(kScale);
    }

    void frame()
    {
        t += 1.0 / 120;
        vorn::LayerTree tree = vorn::ornamentRingTree(design, true, t, stage);
        stage.store.endFrame(t);
        stage.store.beginFrame();
        renderer.renderChanged(image, std::move(tree), kScale, shown);
    }

    static constexpr double kScale = 2;
    vorn::DuziThemeKind design;
    QImage image{1120, 1120, QImage::Format_ARGB32_Premultiplied};
    vorn::LayerRenderer renderer;
    vorn::OrnamentStage stage;
    vorn::FrameDamage shown; // what the image holds: each frame draws again only what changed
    double t = 0;
};

void DesignWarmFrame(benchmark::State& state, vorn::DuziThemeKind design)
{
    vorn::bench::ensureGuiApplication();
    std::unique_ptr<RingRun> run;
    int index = kMeasuredFrames; // the place in the measured frames; at the end a new repeat starts
    double worst = 0;
    double worstCpu = 0;
    double total = 0;
    double totalCpu = 0;
    std::uint64_t rasterised = 0, redrawn = 0, rasterisedBefore = 0, redrawnBefore = 0;
    const auto finish = [&] {
        if (!run) return;
        rasterised += run->renderer.statistics().rasterised - rasterisedBefore;
        redrawn += run->renderer.statistics().redrawnPixels - redrawnBefore;
    };
    vorn::bench::RepeatableWorst repeatable(kMeasuredFrames);
    for (auto _ : state) {
        if (index == kMeasuredFrames) {
            state.PauseTiming();
            finish();
            run.reset();
            run = std::make_unique<RingRun>(design);
            for (int i = 0; i < kWarmFrames; ++i) run->frame(); // warm: two seconds of frames
            rasterisedBefore = run->renderer.statistics().rasterised;
            redrawnBefore = run->renderer.statistics().redrawnPixels;
            index = 0;
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = vorn::bench::threadCpuSeconds() * 1e3;
        run->frame();
        const double cpu = vorn::bench::threadCpuSeconds() * 1e3 - startCpu;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        worstCpu = std::max(worstCpu, cpu);
        repeatable.add(static_cast<std::size_t>(index), ms, cpu);
        total += ms;
        totalCpu += cpu;
        ++index;
        benchmark::DoNotOptimize(run->image.constBits());
    }
    finish();
    const double n = static_cast<double>(state.iterations());
    state.counters["worst_ms"] = worst;
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["worst_repeatable_ms"] = repeatable.worstMs();
    state.counters["worst_repeatable_cpu_ms"] = repeatable.worstCpuMs();
    // When that frame is drawn, in seconds from the start of the ring.
    state.counters["worst_repeatable_at_s"] = static_cast<double>(kWarmFrames + 1 + static_cast<int>(repeatable.worstCpuFrame())) / 120;
    state.counters["mean_ms"] = n > 0 ? total / n : 0;
    state.counters["cpu_ms"] = n > 0 ? totalCpu / n : 0;
    state.counters["rasterised_per_frame"] = n > 0 ? static_cast<double>(rasterised) / n : 0;
    state.counters["redrawn_kpixels_per_frame"] = n > 0 ? static_cast<double>(redrawn) / 1e3 / n : 0;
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

const bool ornamentBenchmarksRegistered = [] {
    for (const auto design : {vorn::DuziThemeKind::solaris, vorn::DuziThemeKind::original, vorn::DuziThemeKind::obsidian,
                              vorn::DuziThemeKind::console, vorn::DuziThemeKind::dial}) {
        const std::string name(vorn::DuziCaseNames<vorn::DuziThemeKind>::names[static_cast<std::size_t>(design)]);
        benchmark::RegisterBenchmark(("DesignWarmFrame/" + name).c_str(),
                                     [design](benchmark::State& state) { DesignWarmFrame(state, design); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kRuns * kMeasuredFrames);
    }
    return true;
}();

} // namespace
