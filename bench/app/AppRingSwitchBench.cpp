// Switching the settings window from one app ring to another: ending the editing of one (its save into
// the set, the main configuration put back, the claims rebuilt) and starting the next (the save, the
// stash, the run configuration published). The settings preview's app strip does this on a click, so
// it has to stay well inside a frame budget of the window (10 ms).
// - BM_SwitchAppRing: the starter configuration and 20 app rings on MemoryDefaults;
// - BM_SwitchAppRingAtLimits: 1,024 rings of 3 layers of 12 slots and 200 app rings of 3 rings.

#include "AppCoreFakes.h"
#include "ShortPass.h"
#include "app/DuziMigrations.h"
#include "apprings/DuziStoredAppRingSet.h"
#include "model/json/DuziAppProfileSetJson.h"
#include "model/json/DuziConfigurationJson.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vorn;

DuziGroup filledRing(const std::string& name, int layers)
{
    DuziGroup ring;
    ring.id = Uuid::random();
    ring.name = name;
    for (int l = 0; l < layers; ++l) {
        DuziLayer layer;
        for (int s = 0; s < 12; ++s) {
            DuziAction slot = DuziAction::empty();
            slot.kind = DuziActionKind::app;
            slot.title = "App " + std::to_string(s);
            slot.target = "/usr/share/applications/org.example.App" + std::to_string(l * 12 + s) + ".desktop";
            layer.slots.push_back(std::move(slot));
        }
        ring.layers.push_back(std::move(layer));
    }
    return ring;
}

DuziAppProfileSet appRings(int count, int ringsEach)
{
    DuziAppProfileSet set;
    for (int i = 0; i < count; ++i) {
        DuziAppProfile profile;
        profile.id = Uuid::random();
        profile.name = "App " + std::to_string(i);
        for (int r = 0; r < ringsEach; ++r) profile.configuration.groups.push_back(filledRing(profile.name + " ring", 1));
        set.assignments.push_back({"org.example.App" + std::to_string(i), profile.name, std::nullopt, profile.id,
                                   std::nullopt, std::nullopt});
        set.profiles.push_back(std::move(profile));
    }
    return set;
}

void switchRings(benchmark::State& state, vorn::test::ControllerFixture& f)
{
    DuziController& controller = f.make();
    const auto profiles = controller.appProfiles.value().profiles;
    std::size_t next = 0;
    controller.editAppDuzi(profiles[next].id);
    for (auto _ : state) {
        next = (next + 1) % profiles.size();
        controller.endAppDuziEditing();
        controller.editAppDuzi(profiles[next].id);
        benchmark::DoNotOptimize(controller.configuration.value().groups.size());
    }
    if (controller.editingProfileID.value() != profiles[next].id) state.SkipWithError("the switch did not happen");
}

void markDecided(vorn::test::ControllerFixture& f)
{
    if (!f.defaults.setBool(DuziStoredAppRingSet::decidedKey, true)) std::abort();
    for (const auto& migration : DuziMigrations::all())
        if (!f.defaults.setBool(migration.guardKey, true)) std::abort();
}

void BM_SwitchAppRing(benchmark::State& state)
{
    vorn::test::ControllerFixture f;
    markDecided(f);
    if (!f.defaults.setDocument("appProfiles", toJson(appRings(20, 1)))) std::abort();
    switchRings(state, f); // no stored configuration: the starter configuration
}
BENCHMARK(BM_SwitchAppRing)->Unit(benchmark::kMillisecond);

void BM_SwitchAppRingAtLimits(benchmark::State& state)
{
    vorn::test::ControllerFixture f;
    markDecided(f);
    DuziConfiguration main;
    for (int r = 0, rings = bench::count(1024, 16); r < rings; ++r) main.groups.push_back(filledRing("Ring " + std::to_string(r), 3));
    if (!f.defaults.setDocument("configuration", toJson(main))) std::abort();
    if (!f.defaults.setDocument("appProfiles", toJson(appRings(200, 3)))) std::abort();
    switchRings(state, f);
}
BENCHMARK(BM_SwitchAppRingAtLimits)->Unit(benchmark::kMillisecond);

} // namespace
