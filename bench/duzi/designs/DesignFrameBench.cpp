// Frame costs of the designs at 520 points, scale 2, on a warm renderer: the gallery's ring of each
// design, drawn frame after frame (dark). `worst_ms` is the slowest frame seen.
// Also the one-time build of the chrome bezel texture (640 × 640 pixels).
#include "DesignScenes.h"
#include "BenchApplication.h"
#include "ShortPass.h"

#include "duzi/designs/pieces/DuziChromeTexture.h"
#include "toolkit/render/LayerRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

constexpr double kScale = 2;

void DesignBaseFrame(benchmark::State& state, vorn::DuziThemeKind design)
{
    vorn::bench::ensureGuiApplication();
    QImage image(1120, 1120, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kScale);
    vorn::LayerRenderer renderer;
    vorn::FrameDamage shown; // what the image holds: each frame draws again only what changed
    // The design's base has nothing that moves with t: each frame builds its tree and finds nothing to draw.
    const auto frame = [&] {
        renderer.renderChanged(image, vorn::designRingTree(design, true), kScale, shown);
    };
    frame(); // warm
    double worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["worst_ms"] = worst;
}

void ChromeTextureBuild(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(vorn::chromeBandTexture(vorn::kChromeTextureSide));
}
BENCHMARK(ChromeTextureBuild)->Unit(benchmark::kMillisecond)->Iterations(vorn::bench::count(3));

const bool registered = [] {
    for (const std::string_view name : vorn::DuziCaseNames<vorn::DuziThemeKind>::names) {
        const auto design = *vorn::duziCaseNamed<vorn::DuziThemeKind>(name);
        benchmark::RegisterBenchmark(("DesignBaseFrame/" + std::string(name)).c_str(),
                                     [design](benchmark::State& state) { DesignBaseFrame(state, design); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
