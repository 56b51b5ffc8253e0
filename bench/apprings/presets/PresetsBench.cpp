// How long planning an app ring's buttons and planning its refresh take.

#include "apprings/presets/DuziButtonPlanner.h"
#include "apprings/presets/DuziPrimaryModifier.h"
#include "apprings/presets/DuziSmartRefreshPlan.h"

#include <benchmark/benchmark.h>

using namespace vorn;

namespace {

// Times the planning of app ring buttons, without and with a menu to draw on, and of a refresh
// against a menu snapshot. The two menu cases share this generated list of 4,000 commands, whose
// titles differ by their number. Command 123 is "Export Rotate 123" with key 23 and 2 << 17 added
// to the control flag; every seventh command, from 0 on, is disabled.
std::vector<DuziDiscoveredCommand> largeMenuBar()
{
    const char* words[] = {"Merge", "Layer", "Rotate", "Export", "Crop", "Track", "Split", "Show", "Toggle", "Open"};
    std::vector<DuziDiscoveredCommand> commands;
    for (int i = 0; i < 4000; ++i)
        commands.push_back({std::string(words[i % 10]) + " " + words[(i / 10) % 10] + " " + std::to_string(i),
                            static_cast<std::uint16_t>(i % 50), controlFlag | (static_cast<std::uint64_t>(i / 50 % 8) << 17),
                            i % 7 != 0});
    return commands;
}

void BM_PlanPresetButtonsForEightSeats(benchmark::State& state)
{
    // Reports no categories for any app, so the planner gets no hint from the desktop about this
    // one.
    const DuziDesktopCategories none = [](const std::string&) { return std::vector<std::string>{}; };
    for (auto _ : state) benchmark::DoNotOptimize(planPresetButtons("org.example.Unknown", {8}, none));
}
BENCHMARK(BM_PlanPresetButtonsForEightSeats)->Unit(benchmark::kMicrosecond);

void BM_PlanButtonsForThreeLayersOverFourThousandMenuCommands(benchmark::State& state)
{
    const auto commands = largeMenuBar();
    std::vector<DuziDiscoveredCommand> fresh;
    // A reader hands over the list it made; making it is the read's cost, not the planner's.
    const DuziMenuCommandsRead read = [&] { return std::move(fresh); };
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled on every pass because the read has emptied it; the copy of 4,000 commands is
        // made with the clock stopped.
        fresh = commands;
        state.ResumeTiming();
        bool used = false;
        auto plan = planButtons("org.example.Studio", {12, 12, 12}, read, used);
        state.counters["buttons"] = static_cast<double>(plan.buttons.size());
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_PlanButtonsForThreeLayersOverFourThousandMenuCommands)->Unit(benchmark::kMillisecond);

void BM_RefreshPlanFromAFourThousandItemSnapshot(benchmark::State& state)
{
    DuziMenuSnapshot snapshot;
    snapshot.bundleID = "org.example.Studio";
    snapshot.appVersion = "2";
    snapshot.complete = true;
    for (const auto& command : largeMenuBar()) {
        DuziMenuItemSnapshot item;
        item.descriptor.bundleID = snapshot.bundleID;
        // The first word of the title serves as the menu name, which gives ten menus of 400 items:
        // command 123 has the path "Export", "Export Rotate 123".
        item.descriptor.path = {command.title.substr(0, command.title.find(' ')), command.title};
        item.descriptor.keyChar = "k";
        item.descriptor.keyCode = command.keyCode;
        item.descriptor.keyModifiers = command.modifiers;
        item.isEnabled = command.isEnabled;
        item.canPress = true;
        snapshot.items.push_back(std::move(item));
    }
    DuziAppProfile profile;
    profile.name = "Studio";
    profile.isAutomatic = true;
    DuziGroup ring;
    for (int l = 0; l < 3; ++l) {
        DuziLayer layer = DuziLayer::empty(12);
        // Four of the 12 seats in each layer are filled and eight stay empty. Layer 1, seat 1 gets
        // key 13 with the control flag, the same shortcut as menu command 13 and, as the list
        // repeats its keys every 400 commands, 413.
        for (int s = 0; s < 4; ++s) {
            layer.slots[static_cast<std::size_t>(s)].kind = DuziActionKind::keystroke;
            layer.slots[static_cast<std::size_t>(s)].title = "Key " + std::to_string(l * 12 + s);
            layer.slots[static_cast<std::size_t>(s)].keystroke = DuziKeystroke{static_cast<std::uint16_t>(l * 12 + s), controlFlag};
        }
        ring.layers.push_back(std::move(layer));
    }
    profile.configuration.groups.push_back(std::move(ring));
    for (auto _ : state) benchmark::DoNotOptimize(DuziSmartRefreshPlan::make(profile, snapshot));
}
BENCHMARK(BM_RefreshPlanFromAFourThousandItemSnapshot)->Unit(benchmark::kMillisecond);

} // namespace
