// The icons' hot paths: reading the built-in document, the placed outline a seat redraws, building
// each design glyph once, and tracing a 256-pixel app icon.
#include "icons/DuziIconLibrary.h"
#include "icons/DuziIconTrace.h"
#include "icons/qt/DuziLibraryIcon.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace vorn;

void BM_IconDocumentLoad(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(DuziIconLibrary::loadEntries(DuziIconLibrary::builtInDocument()));
}
BENCHMARK(BM_IconDocumentLoad)->Unit(benchmark::kMillisecond);

void BM_LibraryIconOutline(benchmark::State& state)
{
    const DuziLibraryShape shape = libraryShape("lc.settings", 2); // the joined path is cached
    for (auto _ : state) benchmark::DoNotOptimize(shape.path(22, 22));
}
BENCHMARK(BM_LibraryIconOutline)->Unit(benchmark::kMicrosecond);

void BM_DesignGlyphBuild(benchmark::State& state)
{
    const char* names[] = {"duzi-chrome", "duzi-obsidian", "duzi-ceramic", "duzi-halo",
                           "duzi-console", "duzi-dial",     "duzi-solaris"};
    const char* name = names[state.range(0)];
    state.SetLabel(name);
    for (auto _ : state) benchmark::DoNotOptimize(drawDesignGlyph(name));
}
BENCHMARK(BM_DesignGlyphBuild)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_TraceIconMark(benchmark::State& state)
{
    // A white rounded plate with a dark ring and bar, as an app icon drawn at 256 pixels.
    const int n = 256;
    std::vector<std::uint8_t> pixels(n * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            if (x < 16 || y < 16 || x >= 240 || y >= 240) continue;
            const double r = std::hypot(x - 127.5, y - 127.5);
            const bool ink = (r > 50 && r < 70) || (std::abs(x - 128) < 8 && std::abs(y - 128) < 45);
            std::uint8_t* p = &pixels[4 * (y * n + x)];
            p[0] = p[1] = p[2] = ink ? 30 : 250;
            p[3] = 255;
        }
    for (auto _ : state) benchmark::DoNotOptimize(icon_trace::traceIconMark(pixels, n));
}
BENCHMARK(BM_TraceIconMark)->Unit(benchmark::kMillisecond);

} // namespace
