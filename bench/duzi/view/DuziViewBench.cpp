// The ring view's hot paths: a warm frame (one layer of 12 slots at scale 2, a new seat hovered each
// frame, caches warm: tree build plus render), the hub hovered and left in turn, the tree build alone, and seat placement with hit tests.
// Each frame is 1/60 s after the last: at a frozen clock no hover motion would ever end, and the
// motions still running would pile up with every frame.
#include "ViewBenchRing.h"
#include "ShortPass.h"
#include "base/FakeScheduler.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/DuziSeatLayers.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"
#include "toolkit/render/LayerRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <ctime>

#include <benchmark/benchmark.h>

#undef slots

using namespace vorn;
using namespace vorn::bench;

namespace {

using Ring = BenchRing<DuziPlainDesignPieces>;

// The original glow's kept hover pictures, as the panel's prewarm draws them before the first hover.
void warmHoverSteps(Ring& ring, LayerRenderer& renderer)
{
    renderer.warm(DuziSeatLayers::hoverStepTree(DuziViewContext::make(*ring.state.view(), ring.state, ring.scheduler.now())), 2);
}

void DuziViewWarmFrame(benchmark::State& state)
{
    offscreenApplication("view-bench");
    const DuziThemeKind design = everyDesign[state.range(0)];
    state.SetLabel(std::string(duziCaseName(design)) + (design == DuziThemeKind::original ? " (target 1 ms CPU)" : ""));
    Ring ring(design);
    LayerRenderer renderer;
    DuziViewFrame frame = DuziViewBody::build(ring.state, ring.scheduler.now());
    QImage image = frameImage(frame.tree, 2);
    for (int slot = 0; slot < 12; ++slot) { // warm every seat, lit and at rest
        ring.hover(slot);
        const auto warm = DuziViewBody::build(ring.state, ring.scheduler.now());
        renderer.warm(warm.tree, 2);
    }
    warmHoverSteps(ring, renderer);
    int slot = 0;
    const auto before = renderer.statistics();
    for (auto _ : state) {
        ring.hover(slot = (slot + 1) % 12);
        frame = ring.drawNextFrame(renderer, image);
    }
    // Keyed groups drawn afresh per frame: what a warm frame still rasterises beyond compositing.
    state.counters["rasterised/frame"] = benchmark::Counter(
        static_cast<double>(renderer.statistics().rasterised - before.rasterised), benchmark::Counter::kAvgIterations);
    // Pixels cleared and drawn again: what the frame's compositing scales with.
    state.counters["redrawn kpx/frame"] = benchmark::Counter(
        static_cast<double>(renderer.statistics().redrawnPixels - before.redrawnPixels) / 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(DuziViewWarmFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// The pointer rests on the hub and leaves it in turn, 0.3 s each, at 60 Hz: the hub's press, sheen,
// glow and shadow move on most frames. Caches are warmed by two such turns first, so every picture the
// motion needs has been seen; `rasterised/frame` then counts what is still drawn afresh per frame, and
// `worst ms` is the dearest frame's thread CPU.
void DuziViewHubHoverFrame(benchmark::State& state)
{
    offscreenApplication("view-bench");
    const DuziThemeKind design = everyDesign[state.range(0)];
    state.SetLabel(std::string(duziCaseName(design)));
    Ring ring(design);
    LayerRenderer renderer;
    DuziViewFrame frame = DuziViewBody::build(ring.state, ring.scheduler.now());
    QImage image = frameImage(frame.tree, 2);
    constexpr int framesPerTurn = 18; // 0.3 s at 60 Hz
    int count = 0;
    const auto step = [&] {
        if (count % framesPerTurn == 0) {
            DuziView view = DuziView::live(ring.group, ring.config, std::nullopt);
            view.isCentreHovered = (count / framesPerTurn) % 2 == 0;
            DuziViewHandlers::update(ring.state, std::move(view));
        }
        ++count;
        frame = ring.drawNextFrame(renderer, image);
    };
    for (int warm = 0, warmFrames = bench::count(4 * framesPerTurn, 2); warm < warmFrames; ++warm) step();
    const std::uint64_t before = renderer.statistics().rasterised;
    double worst = 0;
    for (auto _ : state) {
        const double start = threadCpuMs();
        step();
        worst = std::max(worst, threadCpuMs() - start);
    }
    state.counters["rasterised/frame"] =
        benchmark::Counter(static_cast<double>(renderer.statistics().rasterised - before), benchmark::Counter::kAvgIterations);
    state.counters["worst ms"] = worst;
}
BENCHMARK(DuziViewHubHoverFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

void DuziViewTreeBuild(benchmark::State& state)
{
    Ring ring(DuziThemeKind::original);
    int slot = 0;
    for (auto _ : state) {
        ring.hover(slot = (slot + 1) % 12);
        ring.scheduler.advance(1.0 / 60);
        benchmark::DoNotOptimize(DuziViewBody::build(ring.state, ring.scheduler.now()));
    }
}
BENCHMARK(DuziViewTreeBuild)->Unit(benchmark::kMicrosecond);

void DuziSeatPlacementAndHitTests(benchmark::State& state)
{
    Ring ring(DuziThemeKind::original);
    const DuziViewContext context = DuziViewContext::make(*ring.state.view(), ring.state, ring.scheduler.now());
    const double half = context.geometry.frameSize() / 2;
    for (auto _ : state)
        for (int slot = 0; slot < 12; ++slot) {
            const auto point = DuziSeatPlacement::seatPoint(context, 0, slot);
            benchmark::DoNotOptimize(DuziSeatPlacement::slotAt(context, {point->x + half, point->y + half}));
        }
    state.SetLabel("12 seats placed and hit-tested per iteration");
}
BENCHMARK(DuziSeatPlacementAndHitTests)->Unit(benchmark::kMicrosecond);

} // namespace
