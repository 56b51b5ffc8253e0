// The ring controller with a setup at the ring limit (1,024 rings of 3 layers of 12 filled slots, one of
// its own and the rest fans):
// - start-up: from the stored document to the controller's first publish of the live configuration
//   (decode, migrations already recorded, feedback copies, the app-ring seam), and the same from the
//   settings file on disk (read and parse included), which is what a launch pays;
// - one edit through the edit step: copy, apply, compare, shelf bookkeeping, publish, schedule the save.

#include "AppCoreFakes.h"
#include "ShortPass.h"
#include "app/DuziMigrations.h"
#include "model/DuziBrand.h"
#include "model/json/DuziActionJson.h"
#include "model/json/DuziConfigurationJson.h"
#include "model/json/DuziGroupJson.h"
#include "model/json/DuziLayerJson.h"
#include "platform/linux/JsonFileDefaults.h"

#include <benchmark/benchmark.h>

namespace {

using namespace vorn;

DuziConfiguration limitConfiguration()
{
    DuziConfiguration configuration;
    for (int r = 0, rings = bench::count(1024, 16); r < rings; ++r) {
        DuziGroup ring;
        ring.id = Uuid::random();
        ring.name = "Ring " + std::to_string(r);
        for (int l = 0; l < 3; ++l) {
            DuziLayer layer;
            for (int s = 0; s < 12; ++s) {
                DuziAction slot = DuziAction::empty();
                slot.kind = DuziActionKind::app;
                slot.title = "App " + std::to_string(s);
                slot.target = "/usr/share/applications/org.example.App" + std::to_string(r * 36 + l * 12 + s) + ".desktop";
                layer.slots.push_back(std::move(slot));
            }
            ring.layers.push_back(std::move(layer));
        }
        configuration.groups.push_back(std::move(ring));
    }
    // Every ring but the first is a fan ring: a tree of group slots from the first ring reaches them
    // all, so the setup is one a user can hold (one ring of its own, the rest fans).
    auto& rings = configuration.groups;
    for (std::size_t child = 1; child < rings.size(); ++child) {
        const std::size_t parent = (child - 1) / 36, seat = (child - 1) % 36;
        rings[child].hasShortcut = false;
        DuziAction& slot = rings[parent].layers[seat / 12].slots[seat % 12];
        slot.kind = DuziActionKind::group;
        slot.groupID = rings[child].id;
    }
    return configuration;
}

const DuziConfiguration& sample()
{
    static const DuziConfiguration configuration = limitConfiguration();
    return configuration;
}

void prepare(Defaults& defaults)
{
    if (!defaults.setDocument("configuration", toJson(sample()))) std::abort();
    for (const auto& migration : DuziMigrations::all())
        if (!defaults.setBool(migration.guardKey, true)) std::abort();
}

void BM_StartupFromStoredDocument(benchmark::State& state)
{
    vorn::test::ControllerFixture f;
    prepare(f.defaults);
    for (auto _ : state) {
        auto controller = std::make_unique<DuziController>(f.services());
        benchmark::DoNotOptimize(controller->configuration.value().groups.size());
        state.PauseTiming(); // tearing down is not part of a start
        controller.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupFromStoredDocument)->Unit(benchmark::kMillisecond);

// For comparison: what the defaults store's read alone costs (it hands out a copy of the document).
void BM_StoredDocumentRead(benchmark::State& state)
{
    vorn::test::ControllerFixture f;
    prepare(f.defaults);
    for (auto _ : state) {
        auto stored = f.defaults.rawValue("configuration");
        benchmark::DoNotOptimize(stored->size());
        state.PauseTiming();
        stored.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoredDocumentRead)->Unit(benchmark::kMillisecond);

void BM_StartupFromSettingsFile(benchmark::State& state)
{
    vorn::test::ControllerFixture f;
    const auto file = f.folder.path() / "defaults.json";
    {
        JsonFileDefaults writer(file);
        prepare(writer);
    }
    state.counters["file MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    for (auto _ : state) {
        JsonFileDefaults defaults(file);
        auto services = f.services();
        DuziControllerServices fromFile{defaults, services.scheduler, services.log, services.logFile,
                                        services.files, services.triggerClaims, services.panel, services.runner,
                                        services.sounds, services.inputDevices, services.keyboardLock,
                                        services.appRings, services.permissions, services.openSettings};
        auto controller = std::make_unique<DuziController>(fromFile);
        benchmark::DoNotOptimize(controller->configuration.value().groups.size());
        state.PauseTiming();
        controller.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupFromSettingsFile)->Unit(benchmark::kMillisecond);

void BM_OneEdit(benchmark::State& state)
{
    vorn::test::ControllerFixture f;
    prepare(f.defaults);
    DuziController& controller = f.make();
    int round = 0;
    for (auto _ : state) {
        const std::string title = "Renamed " + std::to_string(++round);
        controller.editConfiguration([&](DuziConfiguration& c) { c.groups[c.groups.size() / 2].layers[1].slots[5].title = title; });
    }
    benchmark::DoNotOptimize(controller.configuration.value().groups.size());
}
BENCHMARK(BM_OneEdit)->Unit(benchmark::kMillisecond);

} // namespace
