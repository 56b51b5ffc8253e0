#pragma once
// What the ring view's benchmarks stand on: Qt's offscreen platform, every design in turn, and a live
// ring of one layer of twelve apps at scale 2 that has arrived and settled, drawn with the given pieces.

#include "base/FakeScheduler.h"
#include "duzi/view/DuziViewBody.h"
#include "duzi/view/DuziViewHandlers.h"
#include "toolkit/render/LayerRenderer.h"
#include "toolkit/render/PaintThreads.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#undef slots // Qt's keyword; a layer has a field of that name

namespace vorn::bench {

// Made on first use and never destroyed: Qt's own globals are gone by the time a static application
// would be.
inline QGuiApplication& offscreenApplication(const char* name)
{
    static int argc = 1;
    static std::string kept = name;
    static char* argv[] = {kept.data(), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = [] {
        auto* made = new QGuiApplication(argc, argv);
        paintOnCallingThread(); // as the program does
        return made;
    }();
    return *app;
}

// The calling thread's CPU time so far, in milliseconds.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

inline constexpr DuziThemeKind everyDesign[] = {DuziThemeKind::original, DuziThemeKind::chrome, DuziThemeKind::obsidian,
                                                DuziThemeKind::ceramic,  DuziThemeKind::halo,   DuziThemeKind::console,
                                                DuziThemeKind::dial,     DuziThemeKind::solaris};

// The image a ring's frames are drawn into, of the size the renderer makes for the tree (its points
// times the scale, rounded up), so the first measured frame does not make it anew. Its pages are touched
// once here: the panel's kept frame exists before the frames these benchmarks measure.
inline QImage frameImage(const LayerTree& tree, double scale)
{
    QImage image(LayerRenderer::frameSize(tree.size, scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

template <class Pieces>
struct BenchRing {
    FakeScheduler scheduler;
    Pieces pieces;
    DuziViewState state{DuziViewServices{scheduler, pieces}};
    DuziGroup group;
    DuziConfiguration config;

    // `builtBeforeArrival`: a frame is built before the ring appears, as a panel that shows it does.
    explicit BenchRing(DuziThemeKind design, bool builtBeforeArrival = false)
    {
        group.id = Uuid::random();
        group.name = "Main";
        DuziLayer layer;
        for (int i = 0; i < 12; ++i) {
            DuziAction slot = DuziAction::empty();
            slot.kind = DuziActionKind::app;
            slot.title = "App " + std::to_string(i);
            layer.slots.push_back(slot);
        }
        group.layers.push_back(layer);
        config.groups = {group};
        config.appearance = DuziAppearance::standard(design);
        config.scale = 2;
        DuziViewHandlers::update(state, DuziView::live(group, config, std::nullopt));
        if (builtBeforeArrival) DuziViewBody::build(state, scheduler.now());
        DuziViewHandlers::appear(state);
        scheduler.advance(2); // arrived and settled
    }
    void hover(int slot) { DuziViewHandlers::update(state, DuziView::live(group, config, DuziSlotIndex{0, slot})); }

    // What the bench's image holds, as the panel keeps it between frames.
    FrameDamage shown;

    // The next frame at the display's rate, as the panel draws it: the clock moves on 1/60 s, and the
    // tree is built and drawn into the image of the frame before, where only what changed is drawn again.
    DuziViewFrame drawNextFrame(LayerRenderer& renderer, QImage& image)
    {
        scheduler.advance(1.0 / 60);
        DuziViewFrame frame = DuziViewBody::build(state, scheduler.now());
        renderer.renderChanged(image, std::move(frame.tree), 2, shown);
        benchmark::DoNotOptimize(image.constBits());
        return frame;
    }
};

} // namespace vorn::bench
