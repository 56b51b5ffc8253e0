// The App rings page on a large machine: one search keystroke over 2,000 installed apps and 200 app
// rings (target 2 ms), and the models of 2,000 tiles (target 5 ms).

#include "settings/apprings/DuziAppRingsEntries.h"
#include "settings/apprings/DuziAppTileModel.h"

#include <benchmark/benchmark.h>

#include <map>

namespace vorn {
namespace {

struct LargeMachine {
    DuziAppProfileSet set;
    std::vector<DuziInstalledApp> apps;
    std::map<std::string, std::string> installed;
    DuziConfiguration main;

    LargeMachine()
    {
        const char* words[] = {"Studio", "Editor", "Viewer", "Player", "Mail", "Notes", "Paint", "Term", "Chat", "Sync"};
        for (int i = 0; i < 2000; ++i) {
            DuziInstalledApp app{"org.example.app" + std::to_string(i),
                                 std::string(words[i % 10]) + " " + words[(i / 10) % 10] + " " + std::to_string(i),
                                 "/usr/share/applications/app" + std::to_string(i) + ".desktop"};
            installed[app.bundleID] = app.path;
            apps.push_back(app);
        }
        DuziGroup ring;
        ring.id = Uuid::random();
        ring.name = "Main";
        ring.layers.push_back(DuziLayer::empty(8));
        main.groups.push_back(ring);
        for (int i = 0; i < 200; ++i) {
            DuziAppProfile profile;
            profile.id = Uuid::random();
            profile.name = "Ring " + std::to_string(i);
            profile.configuration = main;
            set.profiles.push_back(profile);
            set.assignments.push_back({apps[static_cast<std::size_t>(i * 7)].bundleID, apps[static_cast<std::size_t>(i * 7)].name,
                                       std::nullopt, profile.id, std::nullopt, std::nullopt});
        }
    }
    DuziAppRingsSources sources() const
    {
        return {set, apps,
                [this](const std::string& id) -> std::optional<std::string> {
                    auto found = installed.find(id);
                    return found == installed.end() ? std::nullopt : std::optional(found->second);
                },
                std::string("vorn")};
    }
};

const LargeMachine& machine()
{
    static const LargeMachine large;
    return large;
}

void BM_Sections(benchmark::State& state)
{
    const LargeMachine& large = machine();
    const DuziAppRingsSources sources = large.sources();
    for (auto _ : state) benchmark::DoNotOptimize(duzi_app_rings::sections(sources, "note"));
}
BENCHMARK(BM_Sections)->Unit(benchmark::kMillisecond);

void BM_TileModels(benchmark::State& state)
{
    const LargeMachine& large = machine();
    const DuziTileInputs inputs{large.set, large.main, std::nullopt};
    std::vector<DuziAppRingsEntry> entries;
    for (const DuziInstalledApp& app : large.apps) entries.push_back({app, true, false});
    for (auto _ : state)
        for (const DuziAppRingsEntry& entry : entries) benchmark::DoNotOptimize(appTileModel(inputs, entry));
}
BENCHMARK(BM_TileModels)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorn
