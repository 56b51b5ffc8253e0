// Fans: the warm frame of a live ring of 12 slots (scale 2, the designs' kit) with an open fan of 8
// items and a new item hovered each frame (tree build plus render; target 1 ms CPU), and the settings
// preview's hover handler and one drag change.
#include "ThreadCpuClock.h"
#include "ViewBenchRing.h"
#include "ShortPass.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/view/DuziPreviewEditing.h"
#include "duzi/view/DuziSeatPlacement.h"
#include "toolkit/render/LayerRenderer.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#undef slots

using namespace vorn;
using namespace vorn::bench;

namespace {

using Ring = BenchRing<DuziDesignKit>;

// Seat 0 of the ring becomes a group slot whose ring holds eight apps.
void addFan(Ring& ring, bool preview)
{
    DuziGroup inner;
    inner.id = Uuid::random();
    inner.name = "Fan";
    DuziLayer layer;
    for (int i = 0; i < 8; ++i) {
        DuziAction slot = DuziAction::empty();
        slot.kind = DuziActionKind::app;
        slot.title = "Item " + std::to_string(i);
        layer.slots.push_back(slot);
    }
    inner.layers.push_back(layer);
    auto& group = ring.group.layers[0].slots[0];
    group.kind = DuziActionKind::group;
    group.groupID = inner.id;
    ring.config.groups = {ring.group, inner};
    DuziView view = preview ? DuziView::preview(ring.group, ring.config) : DuziView::live(ring.group, ring.config, std::nullopt);
    if (preview) {
        view.onMove = [](DuziSlotIndex, DuziSlotIndex) {};
        view.onRemove = [](Uuid, DuziSlotIndex) {};
    }
    DuziViewHandlers::update(ring.state, view);
}

DuziView withFanItemHovered(Ring& ring, int item)
{
    DuziView view = *ring.state.view();
    const DuziViewContext c = DuziViewContext::make(view, ring.state, ring.scheduler.now());
    view.expansion = DuziSeatPlacement::expansionFor(c, 0, 0);
    view.hoveredRaw = DuziSlotIndex::expansion(item);
    return view;
}

// One measured frame: a new item hovered, then the frame built and drawn. Kept out of line so that
// callgrind can count just these frames (--toggle-collect='*fanFrameWithNextItem*').
[[gnu::noinline]] DuziViewFrame fanFrameWithNextItem(Ring& ring, LayerRenderer& renderer, QImage& image, int item)
{
    DuziViewHandlers::update(ring.state, withFanItemHovered(ring, item));
    return ring.drawNextFrame(renderer, image);
}

void DuziViewFanFrame(benchmark::State& state)
{
    offscreenApplication("fans-bench");
    const DuziThemeKind design = everyDesign[state.range(0)];
    state.SetLabel(std::string(duziCaseName(design)) + (design == DuziThemeKind::original ? " (target 1 ms CPU)" : ""));
    Ring ring(design, true);
    addFan(ring, false);
    LayerRenderer renderer;
    DuziViewFrame frame = DuziViewBody::build(ring.state, ring.scheduler.now());
    QImage image = frameImage(frame.tree, 2);
    // The warm frames are drawn into the image as the window draws them, so the first measured frame
    // redraws what changed since the one before, as every later one does, not the whole image.
    for (int item = 0; item < 8; ++item) {
        DuziViewHandlers::update(ring.state, withFanItemHovered(ring, item));
        for (int i = 0, settle = bench::count(40); i < settle; ++i) ring.drawNextFrame(renderer, image);
    }
    int item = 0;
    double worst = 0;
    const LayerRenderer::Statistics before = renderer.statistics();
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        item = (item + 1) % 8;
        frame = fanFrameWithNextItem(ring, renderer, image, item);
        worst = std::max(worst, threadCpuSeconds() - start);
    }
    // The dearest single frame of the run, CPU ms, the pictures made again and the thousands of
    // pixels drawn again per frame (a frame drawn whole counts all of the image's).
    state.counters["worst_ms"] = worst * 1e3;
    const double frames = std::max<double>(static_cast<double>(state.iterations()), 1);
    state.counters["rasterised"] = static_cast<double>(renderer.statistics().rasterised - before.rasterised) / frames;
    state.counters["damaged_kpx"] = static_cast<double>(renderer.statistics().redrawnPixels - before.redrawnPixels) / frames / 1e3;
}
BENCHMARK(DuziViewFanFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

// Points round the ring and its open fan, as a pointer passes over them.
std::vector<Vec2> sweep(Ring& ring)
{
    const DuziViewContext c = DuziViewContext::make(*ring.state.view(), ring.state, ring.scheduler.now());
    std::vector<Vec2> points;
    for (int k = 0; k < 64; ++k) {
        const double a = (k * 360.0 / 64 - 90) * 3.141592653589793 / 180;
        const double r = k % 2 ? c.geometry.iconRadius(0) : c.geometry.expansionIconRadius();
        points.push_back({c.centre().x + r * std::cos(a), c.centre().y + r * std::sin(a)});
    }
    return points;
}

void DuziPreviewHoverHandler(benchmark::State& state)
{
    Ring ring(DuziThemeKind::original);
    addFan(ring, true);
    ring.state.previewFanParent = DuziSlotIndex{0, 0};
    const std::vector<Vec2> points = sweep(ring);
    std::size_t k = 0;
    for (auto _ : state) {
        DuziPreviewEditing::previewHoverChanged(ring.state, points[k++ % points.size()]);
        benchmark::DoNotOptimize(ring.state.previewHover);
    }
}
BENCHMARK(DuziPreviewHoverHandler)->Unit(benchmark::kMicrosecond);

void DuziPreviewDragChange(benchmark::State& state)
{
    Ring ring(DuziThemeKind::original);
    addFan(ring, true);
    const std::vector<Vec2> points = sweep(ring);
    const Vec2 start = points[1];
    std::size_t k = 3;
    for (auto _ : state) {
        DuziPreviewEditing::dragChanged(ring.state, start, points[k]);
        k = (k + 2) % points.size();
        benchmark::DoNotOptimize(ring.state.dragTarget);
    }
}
BENCHMARK(DuziPreviewDragChange)->Unit(benchmark::kMicrosecond);

} // namespace

