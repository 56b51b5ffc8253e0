// The glyphs' hot paths: one glyph built with warm caches, an icon mark read from its file against one
// traced afresh, and a warm frame of a ring whose twelve slots all show app icons, with its caption.
#include "ViewBenchRing.h"
#include "base/FakeScheduler.h"
#include "duzi/view/DuziIconCaches.h"
#include "duzi/view/DuziPlainDesignPieces.h"
#include "duzi/view/DuziSlotGlyph.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"
#include "toolkit/render/LayerRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#undef slots

using namespace vorn;
using namespace vorn::bench;

namespace {

// Icons are a rounded square with a diagonal stripe, drawn in plain C++.
struct DrawnIcons final : DuziIconSource {
    std::optional<PixelBuffer> fileIcon(const std::string&, int side) const override
    {
        PixelBuffer p{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 0)};
        for (int y = side / 8; y < side - side / 8; ++y)
            for (int x = side / 8; x < side - side / 8; ++x) {
                const std::size_t at = 4 * (static_cast<std::size_t>(y) * side + x);
                const bool stripe = std::abs(x - y) < side / 10;
                p.bytes[at] = stripe ? 255 : 240;
                p.bytes[at + 1] = stripe ? 255 : 140;
                p.bytes[at + 2] = stripe ? 255 : 40;
                p.bytes[at + 3] = 255;
            }
        return p;
    }
    std::optional<PixelBuffer> pictureThumbnail(const std::vector<std::uint8_t>&, int) const override { return std::nullopt; }
};

// A tracer that reads every pixel once, as a real trace at least does.
struct PixelTracer final : DuziIconPieces {
    DuziPlainIconPieces plain;
    Layer libraryIcon(const std::string& n, double w, Box f, Rgba i) const override { return plain.libraryIcon(n, w, f, i); }
    std::string replacementName(const std::string& n) const override { return plain.replacementName(n); }
    std::optional<Layer> systemSymbol(const std::string& n, double p, Box f, Rgba i) const override { return plain.systemSymbol(n, p, f, i); }
    std::optional<PixelBuffer> systemSymbolImage(const std::string& n) const override { return plain.systemSymbolImage(n); }
    std::optional<DuziIconMarkResult> traceIconMark(const std::vector<std::uint8_t>& pixels, int size) const override
    {
        DuziIconMarkResult r;
        r.size = size;
        const std::size_t n = static_cast<std::size_t>(size) * size;
        r.alpha.resize(n);
        r.tone.resize(n);
        r.rgb.resize(3 * n);
        for (std::size_t i = 0; i < n; ++i) {
            r.alpha[i] = r.tone[i] = pixels[4 * i + 3] / 255.0f;
            for (int k = 0; k < 3; ++k) r.rgb[3 * i + k] = pixels[4 * i + k];
        }
        r.quality = DuziIconMarkQuality::good;
        return r;
    }
    Layer keyboardLockMark(Box f, Rgba i) const override { return plain.keyboardLockMark(f, i); }
};

struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / ("vorn-glyph-bench-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::string file(const std::string& name) const
    {
        std::ofstream(path / name) << "[Desktop Entry]\n";
        return (path / name).string();
    }
};

void configure(DuziIconCaches& caches, const Folder& folder)
{
    caches.setSource(std::make_shared<DrawnIcons>());
    caches.setPieces(std::make_shared<PixelTracer>());
    caches.setMarkFolder((folder.path / "IconMarks").string());
}

void GlyphWithWarmCaches(benchmark::State& state)
{
    Folder folder;
    DuziIconCaches caches;
    configure(caches, folder);
    DuziPlainDesignPieces pieces;
    DuziSlotGlyph glyph;
    glyph.action = DuziAction::empty();
    glyph.action.kind = DuziActionKind::app;
    glyph.action.icon = state.range(0) == 0 ? DuziIcon::file(folder.file("a.desktop")) : DuziIcon::flat(folder.file("b.desktop"));
    glyph.config.iconColour = DuziIconColour::original;
    glyph.scale = 2;
    state.SetLabel(state.range(0) == 0 ? "app icon" : "flat mark");
    glyph.content(caches, pieces);
    for (auto _ : state) benchmark::DoNotOptimize(glyph.content(caches, pieces));
}
BENCHMARK(GlyphWithWarmCaches)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void IconMark(benchmark::State& state)
{
    Folder folder;
    const std::string app = folder.file("c.desktop");
    const bool fromDisk = state.range(0) == 1;
    state.SetLabel(fromDisk ? "read from its file" : "traced and written");
    for (auto _ : state) {
        DuziIconCaches caches;
        configure(caches, folder);
        if (!fromDisk) std::filesystem::remove_all(folder.path / "IconMarks");
        benchmark::DoNotOptimize(caches.iconMarkFor(app));
    }
}
BENCHMARK(IconMark)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void DuziViewWarmFrameWithIcons(benchmark::State& state)
{
    offscreenApplication("glyph-bench");
    Folder folder;
    configure(DuziIconCaches::shared(), folder);
    FakeScheduler scheduler;
    DuziPlainDesignPieces pieces;
    DuziViewState viewState{DuziViewServices{scheduler, pieces}};
    DuziGroup group;
    group.id = Uuid::random();
    group.name = "Main";
    DuziLayer layer;
    for (int i = 0; i < 12; ++i) {
        DuziAction slot = DuziAction::empty();
        slot.kind = DuziActionKind::app;
        slot.title = "App " + std::to_string(i);
        slot.icon = DuziIcon::file(folder.file("app" + std::to_string(i) + ".desktop"));
        layer.slots.push_back(slot);
    }
    group.layers.push_back(layer);
    DuziConfiguration config;
    config.groups = {group};
    config.appearance = DuziAppearance::standard(static_cast<DuziThemeKind>(state.range(0)));
    config.scale = 2;
    config.iconColour = DuziIconColour::original;
    DuziViewHandlers::update(viewState, DuziView::live(group, config, std::nullopt));
    DuziViewHandlers::appear(viewState);
    scheduler.advance(2);
    LayerRenderer renderer;
    FrameDamage shown; // what the image holds: each frame draws again only what changed
    const auto hover = [&](int slot) { DuziViewHandlers::update(viewState, DuziView::live(group, config, DuziSlotIndex{0, slot})); };
    DuziViewFrame frame = DuziViewBody::build(viewState, scheduler.now());
    QImage image = frameImage(frame.tree, 2);
    for (int slot = 0; slot < 12; ++slot) {
        hover(slot);
        scheduler.advance(1);
        renderer.warm(DuziViewBody::build(viewState, scheduler.now()).tree, 2);
    }
    state.SetLabel(std::string(duziCaseName(config.appearance.theme)));
    int slot = 0;
    for (auto _ : state) {
        hover(slot);
        slot = (slot + 1) % 12;
        scheduler.advance(1); // a settled frame: hover levels at their targets
        DuziViewFrame built = DuziViewBody::build(viewState, scheduler.now());
        renderer.renderChanged(image, std::move(built.tree), 2, shown);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(DuziViewWarmFrameWithIcons)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

} // namespace
