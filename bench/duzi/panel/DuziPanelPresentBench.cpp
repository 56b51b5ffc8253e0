// From the hot key to the ring on screen: the time from the moment the hot-key handler asks the panel
// to present a ring until the ring panel has painted its first frame, with the panel prewarmed at
// launch and drawn with the designs' kit as the program does. Runs on Qt's offscreen platform, so it
// measures our work (session, geometry, windows, layer tree, rasterising) and not a display server's.
// The second argument 1 makes the ring panel anew for every ring (only the launch's prewarm has
// drawn before it: the first ring after a start); 0 keeps it (every later ring).
// `HotKeyToFirstFrameFrost` opens a frost ring: the picture behind it is captured (from a stand-in
// screen of one colour, as no display server runs here; the X11 read alone is `BackdropCapture` in the
// designs' benchmarks) and prepared for its glass before the first frame. The desktop behind it stays
// the same, as when a ring is opened again over an unchanged desktop, so its glass keeps the pictures the
// last ring made from the same capture. `HotKeyToFirstFrameFrostNewDesktop` shows another desktop behind
// every ring, so every capture is new and the glass draws its pictures again.

#include "PanelBenchStage.h"
#include "ShortPass.h"
#include "base/Scheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/panel/DuziPanelController.h"
#include "duzi/designs/qt/DuziBackdropCapture.h"
#include "duzi/panel/qt/DuziQtPanelWindows.h"
#include "platform/fake/FakeScreenBackdrop.h"
#include "platform/linux/QtScheduler.h"
#include "toolkit/render/LayerView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#undef slots // Qt's keyword; a layer has a field of that name

#include <chrono>
#include <cstdint>

using namespace vorn;
using namespace vorn::bench;

namespace {

void presentRings(benchmark::State& state, bool frost, bool newDesktop = false)
{
    offscreenApplication("panel-bench");
    DuziConfiguration config;
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = "Main";
    const int layers = static_cast<int>(state.range(0));
    for (int layer = 0; layer < layers; ++layer) {
        DuziLayer seats;
        for (int slot = 0; slot < 8; ++slot) seats.slots.push_back(app("App " + std::to_string(layer * 8 + slot)));
        ring.layers.push_back(seats);
    }
    config.groups = {ring};
    config.motion.enabled = false;
    config.appearance.liquidGlass = frost;
    FakeScreenBackdrop screen(1920, 1080, 0xE07020);
    FakeScreenBackdrop otherScreen(1920, 1080, 0x2070E0);
    DuziBackdropCapture capture;
    int captures = 0;
    if (frost)
        capture = [&, newDesktop](const ScreenArea& pixels, Vec2 points, const std::vector<std::uint64_t>& own, DuziGlassKind glass) {
            FakeScreenBackdrop& shown = newDesktop && captures++ % 2 == 1 ? otherScreen : screen;
            return duziCaptureBackdrop(shown, pixels, points, own, glass);
        };

    QuietHost host;
    QtScheduler scheduler;
    OneScreen screens;
    StillPointer pointer(0x140000);
    DuziScreenSpace space(screens, pointer);
    DuziDesignKit designs; // the program's pieces
    NoGrab keyboard;
    DuziNoHaptics haptics;
    const bool firstAfterLaunch = state.range(1) != 0;
    auto windows = std::make_unique<DuziQtPanelWindows>(space, scheduler, DuziQtPanelWindows::InputOnlyCatcherMaker{}, &designs,
                                                        DuziDesktopPictureSource{}, std::function<DuziDesktopLook()>{}, capture);
    auto panel = std::make_unique<DuziPanelController>(
        DuziPanelServices{host, host, scheduler, space, *windows, keyboard, haptics}, [](const DuziAction&) {});
    panel->prewarm(ring, config, DuziWarmPictures::openingAndHovers);
    double presentTime = 0;
    // Keyed groups rasterised from the hot key to the first frame, a new panel's first ring included.
    std::uint64_t rasterised = 0;
    std::int64_t presentsCounted = 0;

    for (auto _ : state) {
        if (firstAfterLaunch) {
            panel.reset();
            windows = std::make_unique<DuziQtPanelWindows>(space, scheduler, DuziQtPanelWindows::InputOnlyCatcherMaker{}, &designs,
                                                        DuziDesktopPictureSource{}, std::function<DuziDesktopLook()>{}, capture);
            panel = std::make_unique<DuziPanelController>(
                DuziPanelServices{host, host, scheduler, space, *windows, keyboard, haptics}, [](const DuziAction&) {});
            panel->prewarm(ring, config, DuziWarmPictures::openingAndHovers);
            QCoreApplication::processEvents();
        }
        // Every ring panel draws with the windows' one renderer, so its count before the hot key is the base.
        const std::uint64_t countedBefore = windows->renderer().statistics().rasterised;
        const auto start = std::chrono::steady_clock::now();
        panel->presentDuzi(ring, config, DuziTriggerKind::keyboard(0x140000), std::nullopt);
        const auto presented = std::chrono::steady_clock::now();
        auto* view = dynamic_cast<LayerView*>(panel->panelWindow());
        while (view && view->framesDrawn() == 0) QCoreApplication::processEvents(QEventLoop::AllEvents);
        const auto end = std::chrono::steady_clock::now();
        rasterised += windows->renderer().statistics().rasterised - countedBefore;
        ++presentsCounted;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        presentTime += std::chrono::duration<double>(presented - start).count();
        panel->closeDuzi("bench", false, false);
        QCoreApplication::processEvents();
    }
    state.counters["present_ms"] = benchmark::Counter(presentTime * 1000 / static_cast<double>(state.iterations()));
    if (presentsCounted > 0)
        state.counters["rasterised"] = benchmark::Counter(static_cast<double>(rasterised) / static_cast<double>(presentsCounted));
    state.SetLabel("target 8.3 ms (one 120 Hz frame)");
}

} // namespace

void HotKeyToFirstFrame(benchmark::State& state) { presentRings(state, false); }
void HotKeyToFirstFrameFrost(benchmark::State& state) { presentRings(state, true); }
void HotKeyToFirstFrameFrostNewDesktop(benchmark::State& state) { presentRings(state, true, true); }

BENCHMARK(HotKeyToFirstFrame)->Args({1, 0})->Args({3, 0})->Args({1, 1})->Args({3, 1})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(vorn::bench::minTime(1.0));
BENCHMARK(HotKeyToFirstFrameFrost)->Args({1, 0})->Args({3, 0})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(vorn::bench::minTime(1.0));
BENCHMARK(HotKeyToFirstFrameFrostNewDesktop)->Args({1, 0})->Args({3, 0})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(vorn::bench::minTime(1.0));
