// From the hot key to the ring on screen: the time from the moment the hot-key handler asks the panel
// to present a ring until the ring panel has painted its first frame, with the panel prewarmed at
// launch and drawn with the designs' kit as the program does. Runs on Qt's offscreen platform, so it
// measures our work (session, geometry, windows, layer tree, rasterising) and not a display server's.
// The second argument 1 makes the ring panel anew for every ring (only the launch's prewarm has
// drawn before it: the first ring after a start); 0 keeps it (every later ring).

#include "base/Scheduler.h"
#include "duzi/designs/pieces/DuziDesignKit.h"
#include "duzi/panel/DuziPanelController.h"
#include "duzi/panel/qt/DuziQtPanelWindows.h"
#include "platform/linux/QtScheduler.h"
#include "toolkit/render/LayerView.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#undef slots // Qt's keyword; a layer has a field of that name

#include <chrono>

using namespace vorn;

namespace {

class QuietHost final : public DuziPanelHost, public DuziLog {
public:
    void info(std::string_view) override {}
    void notice(std::string_view) override {}
    void debug(std::string_view) override {}
    void error(std::string_view) override {}
    void play(std::string_view) override {}
    bool soundsOn() const override { return false; }
    bool hapticsOn() const override { return false; }
    void setShownDesign(DuziThemeKind) override {}
    void wakeSounds() override {}
    void scheduleSoundIdlePause(double) override {}
    void scheduleMemoryRelief(double) override {}
    std::string describeScreens() const override { return {}; }
    bool isFrontmost() const override { return false; }
};

class OneScreen final : public ScreenInfo {
public:
    std::vector<ScreenDescription> screens() const override { return {{"main", {0, 0, 1920, 1080}, 1.0, 120, true}}; }
    std::optional<ScreenPoint> pointer() const override { return ScreenPoint{960, 540}; }
};

class StillPointer final : public PointerQuery {
public:
    std::optional<PointerState> pointerState() override { return PointerState{960, 540, 0, 0, 0x140000}; }
};

class NoGrab final : public KeyboardGrab {
public:
    bool begin(Handler) override { return true; }
    void end() override {}
    bool isHeld() const override { return false; }
};

DuziAction app(const std::string& title)
{
    DuziAction slot = DuziAction::empty();
    slot.kind = DuziActionKind::app;
    slot.title = title;
    slot.target = "/usr/bin/" + title;
    return slot;
}

QApplication& application()
{
    static int argc = 1;
    static char name[] = "panel-bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's own globals are gone by the time a static application would be.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void HotKeyToFirstFrame(benchmark::State& state)
{
    application();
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

    QuietHost host;
    QtScheduler scheduler;
    OneScreen screens;
    StillPointer pointer;
    DuziScreenSpace space(screens, pointer);
    DuziDesignKit designs; // the program's pieces
    NoGrab keyboard;
    DuziNoHaptics haptics;
    const bool firstAfterLaunch = state.range(1) != 0;
    auto windows = std::make_unique<DuziQtPanelWindows>(space, scheduler, DuziQtPanelWindows::InputOnlyCatcherMaker{}, &designs);
    auto panel = std::make_unique<DuziPanelController>(
        DuziPanelServices{host, host, scheduler, space, *windows, keyboard, haptics}, [](const DuziAction&) {});
    panel->prewarm(ring, config);
    double presentTime = 0;

    for (auto _ : state) {
        if (firstAfterLaunch) {
            panel.reset();
            windows = std::make_unique<DuziQtPanelWindows>(space, scheduler, DuziQtPanelWindows::InputOnlyCatcherMaker{}, &designs);
            panel = std::make_unique<DuziPanelController>(
                DuziPanelServices{host, host, scheduler, space, *windows, keyboard, haptics}, [](const DuziAction&) {});
            panel->prewarm(ring, config);
            QCoreApplication::processEvents();
        }
        const auto start = std::chrono::steady_clock::now();
        panel->presentDuzi(ring, config, DuziTriggerKind::keyboard(0x140000), std::nullopt);
        const auto presented = std::chrono::steady_clock::now();
        auto* view = dynamic_cast<LayerView*>(panel->panelWindow());
        while (view && view->framesDrawn() == 0) QCoreApplication::processEvents(QEventLoop::AllEvents);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        presentTime += std::chrono::duration<double>(presented - start).count();
        panel->closeDuzi("bench", false, false);
        QCoreApplication::processEvents();
    }
    state.counters["present_ms"] = benchmark::Counter(presentTime * 1000 / static_cast<double>(state.iterations()));
    state.SetLabel("target 8.3 ms (one 120 Hz frame)");
}

} // namespace

BENCHMARK(HotKeyToFirstFrame)->Args({1, 0})->Args({3, 0})->Args({1, 1})->Args({3, 1})->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
