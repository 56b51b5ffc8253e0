// Warm frames of the materials at scale 2, 120 frames a second, of which the 30-per-second timelines
// move on every fourth: frost and liquid rings over a prepared picture (a seat hovered), liquid-metal
// edges on a rim, a hub and 12 seat pods, and the chrome bezel with its living light, hovered. Each
// repeat draws the scene from t = 0 on a fresh renderer (and the metal's clock, the chrome's store),
// eight frames unmeasured to warm it, then measures the next four seconds frame by frame; the repeats
// draw the same frames. Times are per frame: `cpu_ms` the mean in this process's CPU time (Qt's fill
// threads too), `worst_ms` and `worst_cpu_ms` the slowest frame seen on the wall clock and in CPU time,
// `worst_repeatable_ms` and `worst_repeatable_cpu_ms` the slowest frame of the four seconds at its best
// over the repeats (a frame that is dear every time, not one that waited for the machine or was cut
// short by it) and `worst_repeatable_at_s` when that frame (in CPU time) is drawn. Also the capture and
// preparation of a 1040-pixel square behind a ring on a private Xvfb.
#include "MaterialScenes.h"
#include "RepeatableWorst.h"
#include "BenchApplication.h"
#include "SceneRegistry.h"
#include "ShortPass.h"
#include "XvfbServer.h"

#include "duzi/designs/pieces/DuziChromeCentre.h"
#include "duzi/designs/pieces/DuziLiquidMetal.h"
#include "duzi/designs/pieces/DuziMetalEdgeLayer.h"
#include "duzi/designs/qt/DuziBackdropCapture.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11RootBackground.h"
#include "platform/x11/X11ScreenBackdrop.h"
#include "toolkit/render/LayerRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using namespace vorn;

constexpr double kMaterialScale = 2;
constexpr double kFrame = 1.0 / 120;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// A frame on which the 30-per-second timelines move (every fourth) and one between them, named apart so
// a profiler can count either alone (callgrind --toggle-collect='*tickFrame*').
// (noipa: the two identical bodies must not be folded into one.)
template <typename Frame>
[[gnu::noipa]] void tickFrame(Frame& frame)
{
    frame();
}

template <typename Frame>
[[gnu::noipa]] void plainFrame(Frame& frame)
{
    frame();
}

// The frames measured: after kMaterialWarmFrames unmeasured, four seconds of frames, drawn again from t = 0 on a
// fresh renderer and scene for each of kMaterialRuns repeats.
const int kMaterialWarmFrames = vorn::bench::count(8, 2);
const int kMaterialMeasuredFrames = vorn::bench::count(480, 2);
const int kMaterialRuns = vorn::bench::count(5);

// Runs a scene made by `makeBuild()` (its `build(frameTime)`) and composites it frame after frame;
// reports mean CPU, the worst frame and the worst frame that is dear on every repeat.
template <typename MakeBuild>
void frames(benchmark::State& state, Vec2 size, MakeBuild makeBuild)
{
    vorn::bench::ensureGuiApplication();
    // One repeat: everything a frame keeps from the last lives here, so each repeat draws the same frames.
    struct Run {
        Run(Vec2 size, decltype(makeBuild()) build)
            : image(static_cast<int>(size.x * kMaterialScale), static_cast<int>(size.y * kMaterialScale), QImage::Format_ARGB32_Premultiplied),
              build(std::move(build))
        {
            image.setDevicePixelRatio(kMaterialScale);
        }
        QImage image;
        LayerRenderer renderer;
        FrameDamage shown; // what the image holds: each frame draws again only what changed
        decltype(makeBuild()) build;
        double t = 0;
        std::int64_t drawn = 0;
        void operator()()
        {
            renderer.renderChanged(image, build(t), kMaterialScale, shown); // the pieces keep to their own ticks
            t += kFrame;
            ++drawn;
        }
    };
    std::unique_ptr<Run> run;
    int index = kMaterialMeasuredFrames; // the place in the measured frames; at the end a new repeat starts
    double worst = 0, cpu = 0, worstCpu = 0;
    std::int64_t n = 0;
    LayerRenderer::Statistics before{};
    double rasterised = 0, evictions = 0, redrawn = 0;
    const auto finish = [&] {
        if (!run) return;
        rasterised += static_cast<double>(run->renderer.statistics().rasterised - before.rasterised);
        evictions += static_cast<double>(run->renderer.statistics().evictions - before.evictions);
        redrawn += static_cast<double>(run->renderer.statistics().redrawnPixels - before.redrawnPixels);
    };
    vorn::bench::RepeatableWorst repeatable(kMaterialMeasuredFrames);
    for (auto _ : state) {
        if (index == kMaterialMeasuredFrames) {
            state.PauseTiming();
            finish();
            run.reset();
            run = std::make_unique<Run>(size, makeBuild());
            for (int i = 0; i < kMaterialWarmFrames; ++i) (*run)(); // warm
            before = run->renderer.statistics();
            index = 0;
            state.ResumeTiming();
        }
        Run& frame = *run;
        const double c0 = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (frame.drawn % 4 == 0) tickFrame(frame);
        else plainFrame(frame);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double frameCpu = cpuSeconds() - c0;
        worst = std::max(worst, ms);
        // Process CPU (Qt's fill threads too): on a busy machine it tells a slow tick from a descheduled one.
        worstCpu = std::max(worstCpu, frameCpu);
        repeatable.add(static_cast<std::size_t>(index), ms, 1000 * frameCpu);
        cpu += frameCpu;
        ++n;
        ++index;
        benchmark::DoNotOptimize(frame.image.constBits());
    }
    finish();
    state.counters["worst_ms"] = worst;
    state.counters["cpu_ms"] = n ? 1000 * cpu / static_cast<double>(n) : 0;
    state.counters["worst_cpu_ms"] = 1000 * worstCpu;
    state.counters["worst_repeatable_ms"] = repeatable.worstMs();
    state.counters["worst_repeatable_cpu_ms"] = repeatable.worstCpuMs();
    // When that frame is drawn, in seconds from the start of the scene.
    state.counters["worst_repeatable_at_s"] = static_cast<double>(kMaterialWarmFrames + static_cast<int>(repeatable.worstCpuFrame())) * kFrame;
    // Kept pictures drawn afresh and dropped for room: a warm frame should mostly composite.
    state.counters["rasterised_per_frame"] = n ? rasterised / static_cast<double>(n) : 0;
    state.counters["evictions"] = evictions;
    // Frame pixels cleared and drawn again: what a changed piece's damage costs beyond its own raster.
    state.counters["redrawn_pixels_per_frame"] = n ? redrawn / static_cast<double>(n) : 0;
}

void GlassWarmFrame(benchmark::State& state, const char* scene)
{
    vorn::bench::ensureGuiApplication();
    SceneRegistry registry;
    addMaterialScenes(registry);
    const LayerTree tree = registry.find(scene)->build(1); // the picture is prepared once, when the ring opens
    frames(state, tree.size, [&] { return [&](double) { return tree; }; });
}

// The metal ring with its own clock, so each repeat starts it afresh.
struct MetalRing {
    DuziMetalClock clock;
    LayerTree operator()(double t);
};

LayerTree MetalRing::operator()(double t)
{
    const double side = 520;
    LayerTree tree;
    tree.size = {side, side};
    DuziDesignEnvironment environment;
    environment.mediaTime = t;
    const auto edge = [&](Path shape, double canvas, double width, bool filled) {
        DuziMetalEdge e;
        e.shape = std::move(shape);
        e.canvas = canvas;
        e.fieldSize = 0.55 * canvas;
        e.width = width;
        e.filled = filled;
        e.roundJoins = true;
        e.exposure = 1.25f;
        e.fringeAmount = 0.5f;
        return duziMetalEdgeDrawing(e, environment, clock).layer;
    };
    tree.layers.push_back(edge(Path::circle({side / 2, side / 2}, 250), side, 2.2, false)); // the rim
    tree.layers.push_back(edge(Path::circle({side / 2, side / 2}, 60), side, 2.2, false));  // the hub's rim
    for (int i = 0; i < 12; ++i) {
        const double a = i * std::numbers::pi / 6;
        const double canvas = 92;
        GroupLayer pod;
        pod.transform = AffineTransform::translation(side / 2 + 170 * std::cos(a) - canvas / 2, side / 2 + 170 * std::sin(a) - canvas / 2);
        pod.children.push_back(edge(Path::circle({canvas / 2, canvas / 2}, 42), canvas, 2.2, false));
        tree.layers.push_back(std::move(pod));
    }
    return tree;
}

// The chrome hub with its own store, so each repeat starts it afresh.
struct ChromeHub {
    DuziDesignStore store;
    LayerTree operator()(double t);
};

LayerTree ChromeHub::operator()(double t)
{
    LayerTree tree;
    tree.size = {520, 520};
    DuziChromeCentre centre;
    centre.radius = 130;
    centre.scale = 2;
    centre.isHovered = true;
    centre.drawsOutline = true;
    centre.openingFill = Rgba{0, 0, 0, 1};
    centre.openingDome = true;
    DuziDesignFrame frame;
    frame.store = &store;
    frame.environment.time = t;
    frame.environment.date = 800'000'000 + t;
    store.beginFrame();
    GroupLayer placed;
    placed.transform = AffineTransform::translation(260 - 1.4 * 130, 260 - 1.4 * 130);
    placed.children.push_back(duziChromeCentre(centre, frame).layer);
    tree.layers.push_back(std::move(placed));
    store.endFrame(t);
    return tree;
}

// The liquid-metal field over the covered pixels of a rim's rows (a ring of 520 points at scale 2, its
// 2.2-point edge 4 to 5 pixels across each side on the rows near the middle), asked the way a function
// picture asks: one call a pixel through a std::function, or one call a run. Counted alone under
// callgrind (--toggle-collect='*metalFieldPass*'), they tell what asking by the run saves a pixel.
struct MetalFieldRuns {
    DuziLiquidMetalField field;
    std::function<Rgba(Vec2, double, double)> perPixel;
    std::vector<std::uint8_t> coverage;
    std::vector<Rgba> colours;
};

MetalFieldRuns metalFieldRuns()
{
    DuziMetalEdge e;
    e.shape = Path::circle({260, 260}, 250);
    e.canvas = 520;
    e.fieldSize = 0.55 * 520;
    e.width = 2.2;
    e.exposure = 1.25f;
    e.fringeAmount = 0.5f;
    const DuziLiquidMetalArguments arguments = duziMetalEdgeArguments(e, 0.5f);
    MetalFieldRuns runs{DuziLiquidMetalField(arguments), {}, {}, {}};
    runs.perPixel = [field = DuziLiquidMetalField(arguments), row = DuziLiquidMetalRow{}](Vec2 p, double c, double t) mutable {
        return field.at(p, c, t, row);
    };
    runs.coverage = {64, 200, 255, 255, 255, 180, 30, 0, 0, 0}; // an edge crossing, and clear past it
    runs.colours.resize(runs.coverage.size());
    return runs;
}

// Two edge crossings on each of the rim's 1040 rows, at the run lengths above, at time `t`.
template <bool byRun>
[[gnu::noipa]] void metalFieldPass(MetalFieldRuns& runs, double t)
{
    const int length = static_cast<int>(runs.coverage.size());
    for (int y = 0; y < 1040; ++y) {
        const double py = (y + 0.5) / kMaterialScale;
        const double dy = py - 260;
        const double reach = std::sqrt(std::max(0.0, 250.0 * 250.0 - dy * dy));
        for (const double x : {260 - reach - 2.5, 260 + reach - 2.5}) {
            const Vec2 first{(std::floor(x * kMaterialScale) + 0.5) / kMaterialScale, py};
            if constexpr (byRun) {
                runs.field.atRow(first, 1 / kMaterialScale, runs.coverage.data(), length, t, runs.colours.data());
            } else {
                for (int i = 0; i < length; ++i)
                    runs.colours[static_cast<std::size_t>(i)] = runs.perPixel(Vec2{first.x + i / kMaterialScale, py}, runs.coverage[static_cast<std::size_t>(i)] / 255.0, t);
            }
            benchmark::DoNotOptimize(runs.colours.data());
        }
    }
}

template <bool byRun>
void MetalFieldRows(benchmark::State& state)
{
    MetalFieldRuns runs = metalFieldRuns();
    double t = 0;
    for (auto _ : state) {
        metalFieldPass<byRun>(runs, t);
        t += 1.0 / 30;
    }
    state.counters["pixels_per_pass"] = 1040.0 * 2 * static_cast<double>(runs.coverage.size());
}

// A frost ring prepares the soft and heavy pictures; a liquid one the clear picture too.
void BackdropCapture(benchmark::State& state, DuziGlassKind glass)
{
    vorn::bench::ensureGuiApplication();
    test::XvfbServer server({"-screen", "0", "1280x1100x24"});
    if (!server.running()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    auto connection = X11Connection::open(server.displayName());
    Display* display = connection->display();
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0xE07020;
    const Window window = XCreateWindow(display, connection->root(), 100, 30, 800, 800, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWBackPixel, &attributes);
    XMapWindow(display, window);
    XSync(display, False);
    X11RootBackground wallpaper(*connection);
    X11ScreenBackdrop screen(*connection, &wallpaper);
    const ScreenArea area{120, 40, 1040, 1040};
    double cpu = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        benchmark::DoNotOptimize(duziCaptureBackdrop(screen, area, {520, 520}, {}, glass));
        cpu += cpuSeconds() - c0;
        ++n;
    }
    state.counters["cpu_ms"] = n ? 1000 * cpu / static_cast<double>(n) : 0;
}

const bool materialBenchmarksRegistered = [] {
    benchmark::RegisterBenchmark("DesignWarmFrame/frost", [](benchmark::State& s) { GlassWarmFrame(s, "glass-frost-dark"); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kMaterialRuns * kMaterialMeasuredFrames);
    benchmark::RegisterBenchmark("DesignWarmFrame/liquid", [](benchmark::State& s) { GlassWarmFrame(s, "glass-liquid-dark"); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kMaterialRuns * kMaterialMeasuredFrames);
    benchmark::RegisterBenchmark("DesignWarmFrame/metal", [](benchmark::State& s) { frames(s, {520, 520}, [] { return MetalRing{}; }); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kMaterialRuns * kMaterialMeasuredFrames);
    benchmark::RegisterBenchmark("DesignWarmFrame/chrome", [](benchmark::State& s) { frames(s, {520, 520}, [] { return ChromeHub{}; }); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(kMaterialRuns * kMaterialMeasuredFrames);
    // Two ticks and six frames between them, always the same: for counting instructions per frame kind.
    benchmark::RegisterBenchmark("DesignTicks/metal", [](benchmark::State& s) { frames(s, {520, 520}, [] { return MetalRing{}; }); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(vorn::bench::count(8));
    benchmark::RegisterBenchmark("DesignTicks/chrome", [](benchmark::State& s) { frames(s, {520, 520}, [] { return ChromeHub{}; }); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(vorn::bench::count(8));
    benchmark::RegisterBenchmark("MetalFieldRows/perPixel", MetalFieldRows<false>)->Iterations(vorn::bench::count(20));
    benchmark::RegisterBenchmark("MetalFieldRows/byRun", MetalFieldRows<true>)->Iterations(vorn::bench::count(20));
    benchmark::RegisterBenchmark("BackdropCapture/frost", [](benchmark::State& s) { BackdropCapture(s, DuziGlassKind::frost); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BackdropCapture/liquid", [](benchmark::State& s) { BackdropCapture(s, DuziGlassKind::liquid); })
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
