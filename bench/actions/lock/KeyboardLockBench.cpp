// What the keyboard lock costs while it is on: every key the grab receives goes through the shared
// grab's drop path (which must not allocate), and once a second the watchdog re-asserts the grab,
// probes it, counts the pointing devices through udev and reads the displays' power state. The
// watchdog case runs on the X display of $DISPLAY or, without one, on a private Xvfb.
#include "actions/lock/DuziKeyboardLock.h"

#include "base/FakeScheduler.h"
#include "diagnostics/DuziLog.h"
#include "platform/SharedKeyboardGrab.h"
#include "platform/fake/FakeKeyboardGrab.h"
#include "platform/linux/SystemLockSignals.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11KeyboardGrab.h"
#include "platform/x11/X11ScreenSaverWatch.h"

#include "BenchDisplay.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vorn {
namespace {

struct QuietLog final : DuziLog {
    void info(std::string_view) override {}
    void notice(std::string_view) override {}
    void error(std::string_view) override {}
    void debug(std::string_view) override {}
};

struct StillPanels final : DuziLockPanels {
    void showCard(std::function<void()>) override {}
    void fadeOut() override {}
    void removeAtOnce() override {}
    std::optional<DuziLockRect> visibleCardFrame() const override { return DuziLockRect{300, 200, 420, 400}; }
    std::vector<DuziLockRect> screenFrames() const override { return {{0, 0, 1024, 768}}; }
    void showPermissionCard(std::function<void()>) override {}
    void dismissPermissionCard() override {}
    bool permissionCardShown() const override { return false; }
};

struct XWatches final : LockWatchEvents {
    explicit XWatches(X11Connection& connection) : saver(connection) {}
    void start(Handler) override {}
    void stop() override {}
    bool displaysAsleep() override { return saver.displaysAsleep(); }
    std::optional<int> pointingDevices() override { return SystemLockSignals::pointingDevices(); }
    X11ScreenSaverWatch saver;
};

void KeyboardLockDropOneKey(benchmark::State& state)
{
    FakeKeyboardGrab keyboard;
    SharedKeyboardGrab shared(keyboard, [] { return true; });
    shared.panel().begin([](const KeyDown&) {}); // the ring that chose the slot
    shared.lock().take();
    shared.panel().end();
    const KeyDown key{0, 0};
    const long before = allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(keyboard.press(key));
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(KeyboardLockDropOneKey);

void KeyboardLockWatchdogTick(benchmark::State& state)
{
    const bench::BenchDisplay display;
    auto connection = display.ready() ? X11Connection::open(display.name()) : nullptr;
    if (!connection) {
        state.SkipWithError(display.ready() ? "no X display" : "no Xvfb");
        return;
    }
    X11KeyboardGrab keyboard(*connection);
    SharedKeyboardGrab shared(keyboard, [&] { return X11KeyboardGrab::holdsEveryProgramsKeys(*connection); });
    XWatches watches(*connection);
    StillPanels panels;
    QuietLog log;
    FakeScheduler clock;
    DuziKeyboardLock lock({clock, log, shared.lock(), watches, panels});
    if (!lock.lock()) {
        state.SkipWithError("the keyboard could not be taken");
        return;
    }
    for (auto _ : state) {
        lock.watchdogTick();
        if (!lock.isLocked.value()) {
            state.SkipWithError("the lock ended during the benchmark");
            break;
        }
    }
    lock.unlock();
}
BENCHMARK(KeyboardLockWatchdogTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorn
