// From a bound mouse button to the ring on screen: the time from the tap handing a press of the
// back button to the mouse monitor until the ring panel has painted its first frame, with the panel
// prewarmed as the program does at launch. Qt's offscreen platform, so the figure is our work
// (monitor, session, geometry, windows, layer tree, rasterising), not a display server's.

#include "ThreadCpuClock.h"
#include "PanelBenchStage.h"
#include "ShortPass.h"
#include "duzi/panel/DuziPanelController.h"
#include "duzi/panel/qt/DuziQtPanelWindows.h"
#include "input/DuziMouseMonitor.h"
#include "platform/fake/FakeMouseButtonTap.h"
#include "platform/linux/QtScheduler.h"
#include "toolkit/render/LayerView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#undef slots // Qt's keyword; a layer has a field of that name

#include <chrono>

using namespace vorn;
using namespace vorn::bench;

namespace {

void MousePressToFirstFrame(benchmark::State& state)
{
    offscreenApplication("input-bench");
    DuziConfiguration config;
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = "Main";
    ring.mouseButton = 3;
    DuziLayer seats;
    for (int slot = 0; slot < 8; ++slot) seats.slots.push_back(app("App " + std::to_string(slot)));
    ring.layers.push_back(seats);
    config.groups = {ring};
    config.motion.enabled = false;

    QuietHost host;
    QtScheduler scheduler;
    OneScreen screens;
    StillPointer pointer;
    DuziScreenSpace space(screens, pointer);
    DuziQtPanelWindows windows(space, scheduler);
    NoGrab keyboard;
    DuziNoHaptics haptics;
    DuziPanelController panel({host, host, scheduler, space, windows, keyboard, haptics}, [](const DuziAction&) {});
    panel.prewarm(ring, config, DuziWarmPictures::openingAndHovers);

    FakeMouseButtonTap tap;
    DuziMouseMonitor monitor(tap, scheduler, [] { return true; });
    monitor.setBindings({{3, [&] { panel.presentDuzi(ring, config, DuziTriggerKind::mouse(3), std::nullopt); }}},
                        [](std::int64_t) {});

    double busy = 0; // the main thread's own time in the measured part, whatever the machine's load
    for (auto _ : state) {
        const double cpuStart = threadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        tap.send({3, true, false});
        auto* view = dynamic_cast<LayerView*>(panel.panelWindow());
        while (view && view->framesDrawn() == 0) QCoreApplication::processEvents(QEventLoop::AllEvents);
        const auto end = std::chrono::steady_clock::now();
        busy += threadCpuSeconds() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        tap.send({3, false, false});
        panel.closeDuzi("bench", false, false);
        // Past the repeat window, so the next press opens again.
        const auto waitUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(160);
        while (std::chrono::steady_clock::now() < waitUntil) QCoreApplication::processEvents();
    }
    state.counters["main_thread_cpu_ms"] = benchmark::Counter(busy * 1000 / static_cast<double>(state.iterations()));
    state.SetLabel("target 8.3 ms (one 120 Hz frame)");
}

} // namespace

BENCHMARK(MousePressToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(vorn::bench::count(40));
