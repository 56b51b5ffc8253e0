// Warm frames of the materials at scale 2, 120 frames a second, of which the 30-per-second timelines
// move on every fourth: frost and liquid rings over a prepared picture (a seat hovered), liquid-metal
// edges on a rim, a hub and 12 seat pods, and the chrome bezel with its living light, hovered. Also the
// capture and preparation of a 1040-pixel square behind a ring on a private Xvfb.
#include "MaterialScenes.h"
#include "BenchApplication.h"
#include "SceneRegistry.h"
#include "XvfbServer.h"

#include "duzi/designs/pieces/DuziChromeCentre.h"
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
#include <numbers>

namespace {

using namespace vorn;

constexpr double kScale = 2;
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

// Runs `build(frameTime)` and composites it frame after frame; reports mean CPU and the worst frame.
template <typename Build>
void frames(benchmark::State& state, Vec2 size, Build build)
{
    vorn::bench::ensureGuiApplication();
    QImage image(static_cast<int>(size.x * kScale), static_cast<int>(size.y * kScale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    LayerRenderer renderer;
    FrameDamage shown; // what the image holds: each frame draws again only what changed
    double t = 0;
    std::int64_t drawn = 0;
    const auto frame = [&] {
        renderer.renderChanged(image, build(t), kScale, shown); // the pieces keep to their own ticks
        t += kFrame;
        ++drawn;
    };
    for (int i = 0; i < 8; ++i) frame(); // warm
    double worst = 0, cpu = 0, worstCpu = 0;
    std::int64_t n = 0;
    const LayerRenderer::Statistics before = renderer.statistics();
    for (auto _ : state) {
        const double c0 = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (drawn % 4 == 0) tickFrame(frame);
        else plainFrame(frame);
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        const double frameCpu = cpuSeconds() - c0;
        // Process CPU (Qt's fill threads too): on a busy machine it tells a slow tick from a descheduled one.
        worstCpu = std::max(worstCpu, frameCpu);
        cpu += frameCpu;
        ++n;
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["worst_ms"] = worst;
    state.counters["cpu_ms"] = n ? 1000 * cpu / static_cast<double>(n) : 0;
    state.counters["worst_cpu_ms"] = 1000 * worstCpu;
    // Kept pictures drawn afresh and dropped for room: a warm frame should mostly composite.
    state.counters["rasterised_per_frame"] =
        n ? static_cast<double>(renderer.statistics().rasterised - before.rasterised) / static_cast<double>(n) : 0;
    state.counters["evictions"] = static_cast<double>(renderer.statistics().evictions - before.evictions);
    // Frame pixels cleared and drawn again: what a changed piece's damage costs beyond its own raster.
    state.counters["redrawn_pixels_per_frame"] =
        n ? static_cast<double>(renderer.statistics().redrawnPixels - before.redrawnPixels) / static_cast<double>(n) : 0;
}

void GlassWarmFrame(benchmark::State& state, const char* scene)
{
    vorn::bench::ensureGuiApplication();
    SceneRegistry registry;
    addMaterialScenes(registry);
    const LayerTree tree = registry.find(scene)->build(1); // the picture is prepared once, when the ring opens
    frames(state, tree.size, [&](double) { return tree; });
}

LayerTree metalRing(double t)
{
    static DuziMetalClock clock;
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

LayerTree chromeHub(double t)
{
    static DuziDesignStore store;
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

const bool registered = [] {
    benchmark::RegisterBenchmark("DesignWarmFrame/frost", [](benchmark::State& s) { GlassWarmFrame(s, "glass-frost-dark"); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DesignWarmFrame/liquid", [](benchmark::State& s) { GlassWarmFrame(s, "glass-liquid-dark"); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DesignWarmFrame/metal", [](benchmark::State& s) { frames(s, {520, 520}, metalRing); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DesignWarmFrame/chrome", [](benchmark::State& s) { frames(s, {520, 520}, chromeHub); })
        ->Unit(benchmark::kMillisecond);
    // Two ticks and six frames between them, always the same: for counting instructions per frame kind.
    benchmark::RegisterBenchmark("DesignTicks/metal", [](benchmark::State& s) { frames(s, {520, 520}, metalRing); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(8);
    benchmark::RegisterBenchmark("DesignTicks/chrome", [](benchmark::State& s) { frames(s, {520, 520}, chromeHub); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(8);
    benchmark::RegisterBenchmark("BackdropCapture/frost", [](benchmark::State& s) { BackdropCapture(s, DuziGlassKind::frost); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BackdropCapture/liquid", [](benchmark::State& s) { BackdropCapture(s, DuziGlassKind::liquid); })
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
