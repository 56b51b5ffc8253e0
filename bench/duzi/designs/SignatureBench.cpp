// The opening signatures frame by frame: the gallery's three-layer ring of each signature (dark, on a
// warm renderer, 520 points at scale 2) drawn at every frame of a 120 Hz display from t = 0 to 1.7.
// The mean time is per frame; `worst_ms` is the slowest frame seen and `worst_repeatable_ms` the slowest
// frame of the opening at its best over the measured openings (a frame that is dear every time, not one
// that waited for the machine); the `_cpu_` counters are the same in this thread's CPU time. `SignatureCurves` is one seat's frame from the curves.
#include "SignatureScenes.h"
#include "BenchApplication.h"
#include "ShortPass.h"
#include "ThreadCpuClock.h"

#include "duzi/designs/DuziSignatureFrame.h"
#include "toolkit/render/LayerRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kSignatureScale = 2;
constexpr double kSide = 520;
constexpr int kFrames = 205; // 1.7 s at 120 Hz

void SignatureOpening(benchmark::State& state, vorn::DuziSignature kind)
{
    vorn::bench::ensureGuiApplication();
    QImage image(static_cast<int>(kSide * kSignatureScale), static_cast<int>(kSide * kSignatureScale),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(kSignatureScale);
    vorn::LayerRenderer renderer;
    vorn::SignatureRing ring(kind);
    vorn::FrameDamage shown; // what the image holds: each frame draws again only what changed
    int frameIndex = 0;
    const auto frame = [&] {
        const double t = std::min(frameIndex * (1.0 / 120), 1.7);
        frameIndex = (frameIndex + 1) % (kFrames + 1);
        renderer.renderChanged(image, ring.frame(t), kSignatureScale, shown);
    };
    const int warmFrames = vorn::bench::count(kFrames + 1, 2);
    for (int i = 0; i < warmFrames; ++i) frame(); // warm: one whole opening
    double worst = 0, worstCpu = 0;
    // Each frame of the opening is drawn once per measured opening: its fastest draw is its own cost,
    // whatever else the machine was doing at the time. The same in this thread's CPU time, which
    // leaves out the waits for a busy machine's scheduler.
    std::vector<double> fastest(kFrames + 1, std::numeric_limits<double>::infinity());
    std::vector<double> fastestCpu(kFrames + 1, std::numeric_limits<double>::infinity());
    for (auto _ : state) {
        const auto index = static_cast<std::size_t>(frameIndex);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = vorn::bench::threadCpuSeconds();
        frame();
        const double cpu = (vorn::bench::threadCpuSeconds() - cpuStart) * 1000;
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, ms);
        worstCpu = std::max(worstCpu, cpu);
        fastest[index] = std::min(fastest[index], ms);
        fastestCpu[index] = std::min(fastestCpu[index], cpu);
        benchmark::DoNotOptimize(image.constBits());
    }
    const auto dearestOf = [](const std::vector<double>& frames) {
        double dearest = 0;
        for (const double ms : frames)
            if (std::isfinite(ms)) dearest = std::max(dearest, ms);
        return dearest;
    };
    state.counters["worst_ms"] = worst;
    state.counters["worst_repeatable_ms"] = dearestOf(fastest);
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["worst_repeatable_cpu_ms"] = dearestOf(fastestCpu);
    state.counters["rasterised_per_frame"] = static_cast<double>(renderer.statistics().rasterised) / (state.iterations() + warmFrames);
}

void SignatureCurves(benchmark::State& state)
{
    const vorn::DuziSignature kinds[] = {vorn::DuziSignature::awaken, vorn::DuziSignature::sonar, vorn::DuziSignature::trace,
                                         vorn::DuziSignature::boot, vorn::DuziSignature::glint};
    int i = 0;
    for (auto _ : state) {
        const double t = (i % 171) * 0.01;
        const vorn::DuziSignature kind = kinds[i % 5];
        benchmark::DoNotOptimize(vorn::DuziSignatureFrame::ringGlyph(kind, t, 0, 0.6, (i % 36) * 10.0, i % 3, i % 12));
        ++i;
    }
}
BENCHMARK(SignatureCurves);

const bool signatureBenchmarksRegistered = [] {
    for (const vorn::DuziSignature kind : {vorn::DuziSignature::awaken, vorn::DuziSignature::sonar, vorn::DuziSignature::trace,
                                           vorn::DuziSignature::boot, vorn::DuziSignature::glint})
        benchmark::RegisterBenchmark((std::string("SignatureOpening/") + vorn::signatureName(kind)).c_str(),
                                     [kind](benchmark::State& state) { SignatureOpening(state, kind); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(vorn::bench::count(3 * (kFrames + 1)));
    return true;
}();

} // namespace
