// Frame costs of the layer renderer at 520 × 520 points, scale 2 (a ring panel on a HiDPI screen).
//   Cold:  a new renderer draws the ring-like tree (every shape, gradient, text and blur rasterised).
//   Warm:  the caches are filled; between frames only seat transforms and opacities and the glows'
//          placement change, so a frame is tree building plus compositing cached rasters.
#include "ToolkitScenes.h"
#include "BenchApplication.h"
#include "toolkit/render/ColourEffects.h"
#include "toolkit/render/GaussianBlur.h"
#include "toolkit/render/LayerRenderer.h"
#include "toolkit/render/RasterCompositor.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kScale = 2;

QImage frameImage()
{
    QImage image(1040, 1040, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    return image;
}

void drawFrame(vorn::LayerRenderer& renderer, QImage& image, const vorn::LayerTree& tree)
{
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(painter, tree);
}

void RingColdFrame(benchmark::State& state)
{
    vorn::bench::ensureGuiApplication();
    QImage image = frameImage();
    const vorn::LayerTree tree = vorn::ringSampleTree(0.4);
    for (auto _ : state) {
        vorn::LayerRenderer renderer;
        drawFrame(renderer, image, tree);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(RingColdFrame)->Unit(benchmark::kMillisecond);

// Parts of the cold frame: the tree's groups whose key starts with the given prefix.
vorn::LayerTree ringPart(const std::string& prefix)
{
    vorn::LayerTree tree = vorn::ringSampleTree(0.4);
    std::vector<vorn::Layer> kept;
    for (const vorn::Layer& layer : tree.layers)
        if (const auto* group = layer.group(); group && group->key.rfind(prefix, 0) == 0)
            kept.push_back(layer);
    tree.layers = kept;
    return tree;
}

void ColdPart(benchmark::State& state, const std::string& prefix)
{
    vorn::bench::ensureGuiApplication();
    QImage image = frameImage();
    const vorn::LayerTree tree = ringPart(prefix);
    for (auto _ : state) {
        vorn::LayerRenderer renderer;
        drawFrame(renderer, image, tree);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK_CAPTURE(ColdPart, plate, std::string("ring-plate"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColdPart, seats36, std::string("ring-seat"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColdPart, glows3, std::string("ring-glow"))->Unit(benchmark::kMillisecond);

void RingWarmFrame(benchmark::State& state)
{
    vorn::bench::ensureGuiApplication();
    QImage image = frameImage();
    vorn::LayerRenderer renderer;
    renderer.warm(vorn::ringSampleTree(0), kScale);
    vorn::FrameDamage shown; // what the image holds: each frame draws again only what changed
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 120;
        // Seats and glows move every frame.
        renderer.renderChanged(image, vorn::ringSampleTree(t), kScale, shown);
        benchmark::DoNotOptimize(image.constBits());
    }
    const auto stats = renderer.statistics();
    state.counters["rasterised"] = double(stats.rasterised);
    state.counters["cacheMB"] = double(stats.cachedBytes) / (1 << 20);
}
BENCHMARK(RingWarmFrame)->Unit(benchmark::kMillisecond);

void RingTreeBuild(benchmark::State& state)
{
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 120;
        benchmark::DoNotOptimize(vorn::ringSampleTree(t));
    }
}
BENCHMARK(RingTreeBuild)->Unit(benchmark::kMicrosecond);

// The unit costs the cache avoids: one antialiased disc of 500 points, drawn fresh.
void DiscRaster(benchmark::State& state)
{
    vorn::bench::ensureGuiApplication();
    QImage image = frameImage();
    vorn::LayerTree tree;
    tree.size = {520, 520};
    tree.layers.push_back(vorn::ShapeLayer{vorn::Path::circle({260, 260}, 250), vorn::Fill{vorn::Rgba{0.2, 0.3, 0.5, 1}}, {}});
    vorn::LayerRenderer renderer;
    for (auto _ : state) {
        drawFrame(renderer, image, tree);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(DiscRaster)->Unit(benchmark::kMillisecond);

// A colour function over a ring's rim of 520 points at scale 2, computed afresh each frame (its time
// moves): Arg(0) asks its colours pixel by pixel, Arg(1) run by run along rows with the same maths per
// pixel, written plainly: the difference is the renderer's calls saved plus the row's terms (here the
// cosine of its height) the compiler then works out once a run.
void FunctionRaster(benchmark::State& state)
{
    vorn::bench::ensureGuiApplication();
    QImage image = frameImage();
    vorn::LayerRenderer renderer;
    const bool byRow = state.range(0) == 1;
    const auto colour = [](vorn::Vec2 p, double coverage, double t) {
        const double shade = 0.5 + 0.5 * std::sin(p.x * 0.05 + t) * std::cos(p.y * 0.05);
        return vorn::Rgba{shade, shade * 0.9, 0.8, coverage};
    };
    const auto base = std::make_shared<const vorn::Layer>(
        vorn::Layer(vorn::ShapeLayer{vorn::Path::annulus({260, 260}, 230, 250), vorn::Fill{vorn::Rgba{1, 1, 1, 1}}, {}}));
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 120;
        vorn::ColorFunctionLayer function;
        function.key = "rim";
        function.time = t;
        function.frame = {0, 0, 520, 520};
        function.coverage = base;
        if (byRow)
            function.row = [&colour](vorn::Vec2 first, double step, const std::uint8_t* coverage, int count, double time,
                                     vorn::Rgba* out) {
                for (int i = 0; i < count; ++i)
                    out[i] = colour(vorn::Vec2{first.x + i * step, first.y}, coverage[i] / 255.0, time);
            };
        else
            function.function = colour;
        vorn::LayerTree tree;
        tree.size = {520, 520};
        tree.layers.push_back(std::move(function));
        drawFrame(renderer, image, tree);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(FunctionRaster)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What one small offscreen group that changes every frame adds to a warm ring frame: three circles
// moving inside a group with a 4-point blur, over the warm ring of RingWarmFrame.
vorn::GroupLayer movingBlurGroup(double t, bool blurred = true)
{
    vorn::GroupLayer group;
    group.blurRadius = blurred ? 4 : 0;
    group.compositingGroup = !blurred; // still offscreen: the cost of the layer without its blur
    for (int k = 0; k < 3; ++k) {
        const double angle = t * 2 + k * 2.1;
        group.children.push_back(vorn::ShapeLayer{
            vorn::Path::circle({260 + 40 * std::cos(angle), 260 + 40 * std::sin(angle)}, 14),
            vorn::Fill{vorn::Rgba{1, 0.8, 0.4, 0.8}}, {}});
    }
    return group;
}

void EffectGroupFrame(benchmark::State& state)
{
    vorn::bench::ensureGuiApplication();
    QImage image = frameImage();
    vorn::LayerRenderer renderer;
    renderer.warm(vorn::ringSampleTree(0), kScale);
    const bool withGroup = state.range(0) != 0;
    const bool blurred = state.range(0) == 1;
    vorn::FrameDamage shown; // what the image holds: each frame draws again only what changed
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 120;
        vorn::LayerTree tree = vorn::ringSampleTree(t);
        if (withGroup) tree.layers.push_back(movingBlurGroup(t, blurred));
        renderer.renderChanged(image, std::move(tree), kScale, shown);
        benchmark::DoNotOptimize(image.constBits());
    }
}
// 0: the ring alone; 1: with the blurred group; 2: with the same group offscreen but not blurred.
BENCHMARK(EffectGroupFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The blur alone, on the raster the moving group above makes at a reduced density (160 pixels square,
// a blur of 4 pixels).
void GroupBlur(benchmark::State& state)
{
    QImage image(160, 160, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(255, 200, 100, 200));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(QPointF(80, 80), 14, 14);
        }
        vorn::gaussianBlur(image, state.range(0));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(GroupBlur)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// Compositing one kept raster the size of a seat's glow (256 pixels square, soft and translucent) into a
// frame as the renderer does (in bands of 80 lines, which keep Qt's thread pool out): a whole-pixel
// shift, a fraction of a pixel, a scale, a turn. Range(1) 1 draws with the painter's antialiasing on,
// as the renderer did before, 0 without, as it does now: the raster's clear margin makes the two the
// same picture.
QImage softRaster()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(128, 128), 126);
    glow.setColorAt(0, QColor(255, 220, 160, 230));
    glow.setColorAt(1, QColor(80, 120, 255, 0));
    painter.fillRect(QRectF(1, 1, 254, 254), glow);
    return image;
}

QTransform placementOf(int kind)
{
    switch (kind) {
    case 0: return QTransform::fromTranslate(300, 200);
    case 1: return QTransform::fromTranslate(300.4, 200.7);
    case 2: return QTransform::fromScale(0.93, 0.93) * QTransform::fromTranslate(300.4, 200.7);
    default: return QTransform().rotate(17) * QTransform::fromTranslate(300.4, 200.7);
    }
}

void PlacedRaster(benchmark::State& state)
{
    vorn::bench::ensureGuiApplication();
    const QImage raster = softRaster();
    QImage frame(1040, 1040, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor(20, 30, 40, 200));
    const QTransform placement = placementOf(static_cast<int>(state.range(0)));
    const bool antialiased = state.range(1) != 0;
    static const char* names[] = {"whole-pixel shift", "fraction of a pixel", "scaled", "turned"};
    state.SetLabel(std::string(names[state.range(0)]) + (antialiased ? ", antialiased" : ""));
    for (auto _ : state) {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        painter.setOpacity(0.9);
        const QRect area = placement.mapRect(QRectF(raster.rect())).toAlignedRect();
        for (int y = area.top(); y <= area.bottom(); y += 80) {
            painter.resetTransform();
            painter.setClipRect(QRect(area.left(), y, area.width(), 80));
            painter.setTransform(placement);
            painter.drawImage(QPointF(0, 0), raster);
        }
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(PlacedRaster)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// The same seat-sized raster composited by Qt's drawImage without bands (Range(1) 0) or by the renderer's
// own compositor: 1 the sixteen-wide kernel (where the processor has it), 2 the one a frame uses (eight
// wide), 3 the plain loop. At full opacity and faded; ns per target pixel covered, so all can be set side
// by side.
void CompositedRaster(benchmark::State& state)
{
    vorn::bench::ensureGuiApplication();
    const QImage raster = softRaster();
    QImage frame(1040, 1040, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor(20, 30, 40, 200));
    const QTransform placement = placementOf(static_cast<int>(state.range(0)));
    using Kernel = vorn::RasterCompositor::Kernel;
    static const Kernel kernels[] = {Kernel::automatic, Kernel::sixteenWide, Kernel::automatic, Kernel::portable};
    static const char* kernelNames[] = {"Qt", "compositor, sixteen wide", "compositor", "compositor, plain loop"};
    const int way = static_cast<int>(state.range(1));
    const double opacity = state.range(2) != 0 ? 0.7 : 1.0;
    static const char* names[] = {"whole-pixel shift", "fraction of a pixel", "scaled", "turned"};
    state.SetLabel(std::string(names[state.range(0)]) + ", " + kernelNames[way] + (opacity < 1 ? ", faded" : ""));
    const QRect area = placement.mapRect(QRectF(raster.rect())).toAlignedRect();
    for (auto _ : state) {
        if (way == 0 ||
            !vorn::RasterCompositor::draw(frame, frame.rect(), raster, raster.rect(), placement, opacity, kernels[way])) {
            QPainter painter(&frame);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.setOpacity(opacity);
            painter.setTransform(placement);
            painter.drawImage(QPointF(0, 0), raster);
        }
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["ns_per_px"] = benchmark::Counter(static_cast<double>(area.width()) * area.height() * 1e-9,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(CompositedRaster)->ArgsProduct({{0, 2}, {0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// A seat's rim as it is kept: a thin ring in a 256-pixel box, nearly all of it clear (the middle and the
// corners). Compositing should cost what the ring covers, not the box. Range(0) the placement as above,
// Range(1) the kernel as above (1 the fastest, 3 the plain loop), or 4: the fastest given the rows'
// non-zero stretches, as the renderer gives them for a kept raster.
QImage rimRaster()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 6));
    painter.drawEllipse(QRectF(8, 8, 240, 240));
    return image;
}

void CompositedRim(benchmark::State& state)
{
    vorn::bench::ensureGuiApplication();
    const QImage raster = rimRaster();
    QImage frame(1040, 1040, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor(20, 30, 40, 200));
    const QTransform placement = placementOf(static_cast<int>(state.range(0)));
    using Kernel = vorn::RasterCompositor::Kernel;
    const Kernel kernel = state.range(1) == 3 ? Kernel::portable : Kernel::automatic;
    const vorn::RasterCompositor::Rows rows = vorn::RasterCompositor::nonZeroRows(raster);
    const vorn::RasterCompositor::Rows* given = state.range(1) == 4 ? &rows : nullptr;
    static const char* names[] = {"whole-pixel shift", "fraction of a pixel", "scaled", "turned"};
    state.SetLabel(std::string(names[state.range(0)]) + (state.range(1) == 3 ? ", plain loop" : "") +
                   (given ? ", kept stretches" : ""));
    for (auto _ : state) {
        vorn::RasterCompositor::draw(frame, frame.rect(), raster, raster.rect(), placement, 0.9, kernel, given);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(CompositedRim)->ArgsProduct({{0, 2}, {1, 3, 4}})->Unit(benchmark::kMicrosecond);

// A frosted pane's contrast and saturation over a seat-sized soft raster (every pixel covered).
void ColourEffects(benchmark::State& state)
{
    vorn::bench::ensureGuiApplication();
    const QImage raster = softRaster();
    vorn::GroupLayer group;
    group.contrast = 1.15;
    group.saturation = 1.6;
    QImage image = raster.copy();
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(image.bits(), raster.constBits(), static_cast<std::size_t>(raster.sizeInBytes()));
        state.ResumeTiming();
        vorn::applyColourEffects(image, group);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["ns_per_px"] = benchmark::Counter(static_cast<double>(raster.width()) * raster.height() * 1e-9,
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(ColourEffects)->Unit(benchmark::kMicrosecond);

} // namespace
