// How long an opening app ring waits for the availability of its menu commands, and how long a capture
// of a large menu bar takes. The real-bus case needs a session bus (for example
// `dbus-run-session -- bench_menus`); it starts the end-to-end test app on the display of $DISPLAY or,
// without one, on a private Xvfb.

#include "apprings/menus/DuziMenuCapture.h"
#include "apprings/menus/DuziMenuCommandService.h"
#include "base/FakeScheduler.h"
#include "platform/fake/FakeRunningApps.h"
#include "platform/fake/MemoryMenuTree.h"
#include "platform/linux/AtspiMenuAccessibility.h"

#include "BenchDisplay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vorn;
using T = MemoryMenuTree;

namespace {

DuziGroup ringOfEightMenuCommands(const std::string& bundleID, const std::vector<std::vector<std::string>>& paths)
{
    DuziGroup ring;
    ring.layers.push_back(DuziLayer{});
    for (std::size_t i = 0; i < 8; ++i) {
        DuziAction slot = DuziAction::empty();
        slot.kind = DuziActionKind::keystroke;
        slot.smart = DuziSmartCommand{DuziMenuCommandDescriptor{.bundleID = bundleID, .path = paths[i % paths.size()]},
                                      DuziSmartOrigin::generated, std::nullopt};
        ring.layers[0].slots.push_back(slot);
    }
    return ring;
}

std::shared_ptr<MemoryMenuNode> officeMenuBar()
{
    MemoryMenuNodes menus;
    for (const char* title : {"File", "Edit", "View", "Insert", "Format", "Tools"}) {
        MemoryMenuNodes items;
        for (int i = 0; i < 20; ++i) items.push_back(T::item(std::string(title) + " " + std::to_string(i), "a", 12));
        menus.push_back(T::menu(title, std::move(items)));
    }
    return T::bar(std::move(menus));
}

void BM_CheckAvailabilityOfEightSlotsOnTheMemoryTree(benchmark::State& state)
{
    FakeScheduler main;
    MemoryMenuTree tree;
    tree.apps[42] = officeMenuBar();
    FakeRunningApps apps;
    apps.apps = {RunningApp{.bundleID = "org.office", .name = "Office", .pid = 42, .active = true}};
    DuziMenuCommandService service({main, tree, apps, std::nullopt, std::nullopt, {}});
    const DuziGroup ring = ringOfEightMenuCommands(
        "org.office", {{"File", "File 3"}, {"Edit", "Edit 19"}, {"View", "View 7"}, {"Insert", "Insert 0"},
                       {"Format", "Format 11"}, {"Tools", "Tools 4"}, {"File", "File 18"}, {"Edit", "Nope"}});
    if (state.range(0) == 0) {
        const auto descriptors = menuCommandsOf(ring, "org.office");
        for (auto _ : state)
            benchmark::DoNotOptimize(
                markedUnavailable(ring, "org.office", service.resolveAll(descriptors, "org.office", DuziMenuCommandService::availabilityBudget)));
    } else {
        for (auto _ : state) {
            benchmark::DoNotOptimize(service.checkAvailability(ring, "org.office"));
            main.runPending();
        }
    }
}
// 0: a live read and the marking; 1: an opening with recent answers.
BENCHMARK(BM_CheckAvailabilityOfEightSlotsOnTheMemoryTree)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CaptureOfA4000ItemMenuBar(benchmark::State& state)
{
    MemoryMenuTree tree;
    MemoryMenuNodes menus;
    for (int m = 0; m < 20; ++m) {
        MemoryMenuNodes items;
        for (int i = 0; i < 200; ++i) items.push_back(T::item("Item " + std::to_string(i), "k", 12));
        menus.push_back(T::menu("Menu " + std::to_string(m), std::move(items)));
    }
    tree.apps[42] = T::bar(std::move(menus));
    double clock = 0;
    const RunningApp app{.bundleID = "org.big", .name = "Big", .pid = 42, .active = true};
    for (auto _ : state) {
        const auto snapshot = DuziMenuCapture(tree, [&] { return clock; }).capture({app, 4.0, std::nullopt, std::nullopt});
        if (snapshot.items.size() != 4000 || !snapshot.complete) state.SkipWithError("the capture did not read 4000 items");
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(BM_CaptureOfA4000ItemMenuBar)->Unit(benchmark::kMillisecond);

void BM_CheckAvailabilityOfEightSlotsOnTheRealBus(benchmark::State& state)
{
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        state.SkipWithError("needs a session bus");
        return;
    }
    const bench::BenchDisplay display;
    if (!display.ready()) {
        state.SkipWithError("no Xvfb");
        return;
    }
    const std::string displayName = display.name();
    const std::string program = std::string(VORN_BINARY_DIR) + "/tests/apprings/menus/vorn_menu_test_app";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!displayName.empty()) ::setenv("DISPLAY", displayName.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 1);
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(126);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    FakeScheduler main;
    AtspiMenuAccessibility bus;
    FakeRunningApps apps;
    apps.apps = {RunningApp{.bundleID = "vorn-menu-test", .name = "Menu Test", .pid = pid, .active = true}};
    DuziMenuCommandService service({main, bus, apps, std::nullopt, std::nullopt, {}});
    const DuziGroup ring = ringOfEightMenuCommands(
        "vorn-menu-test", {{"File", "Save"}, {"File", "Export", "PDF\u2026"}, {"Edit", "Disabled Item"}, {"Edit", "Nope"}});
    // Wait until the app is on the bus: its disabled item reads as such.
    bool ready = false;
    for (int i = 0; i < 200 && !ready; ++i) {
        ready = service.checkAvailability(ring, "vorn-menu-test") != ring;
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!ready) state.SkipWithError("the test app did not come up on the accessibility bus");
    else if (state.range(0) == 0) {
        // A live read, as the first opening of the app's ring waits for it.
        const auto descriptors = menuCommandsOf(ring, "vorn-menu-test");
        for (auto _ : state) benchmark::DoNotOptimize(service.resolveAll(descriptors, "vorn-menu-test", 0.15));
    } else {
        // Openings one after the other: the recent answers stand in while a live read runs behind.
        for (auto _ : state) {
            benchmark::DoNotOptimize(service.checkAvailability(ring, "vorn-menu-test"));
            main.runPending();
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}
// 0: a live read; 1: an opening with recent answers.
BENCHMARK(BM_CheckAvailabilityOfEightSlotsOnTheRealBus)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
