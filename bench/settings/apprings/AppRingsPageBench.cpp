// The App rings page on a large machine: one search keystroke over 2,000 installed apps and 200 app
// rings (target 2 ms), the models of 2,000 tiles (target 5 ms), and the lazy grid of all 2,000 apps
// in a scrolling page: handing it new entries (every change of the page does) and scrolling it by a
// screen, each making only the tiles in view.

#include "settings/apprings/DuziAppRingsEntries.h"
#include "settings/apprings/DuziAppTileModel.h"
#include "settings/apprings/qt/DuziAppTileGrid.h"
#include "kit/ContentScale.h"
#include "WidgetBenchApplication.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <map>

namespace vorn {
namespace {

// Feeds one shared synthetic machine to the page's section search, its tile models and a live grid
// in a scroll area. The machine is built on first use and stays constant, so the benchmarks can
// run in any order on the same data. The grid benchmarks change the entries or the scroll position
// and then call settle() inside the timed round, so that the event handling which follows the
// change is counted too.
struct LargeMachine {
    DuziAppProfileSet set;
    std::vector<DuziInstalledApp> apps;
    std::map<std::string, std::string> installed;
    DuziConfiguration main;

    LargeMachine()
    {
        const char* words[] = {"Studio", "Editor", "Viewer", "Player", "Mail", "Notes", "Paint", "Term", "Chat", "Sync"};
        for (int i = 0; i < 2000; ++i) {
            // App 123 becomes "Player Viewer 123": the last digit picks the first word and the
            // tens digit the second. Word pairs repeat every 100 apps, and the number keeps the
            // names distinct.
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
            // Copied after main has received its ring, so each profile carries a one-ring
            // configuration, with the same ring id in all of them.
            profile.configuration = main;
            set.profiles.push_back(profile);
            // Every seventh app gets a ring, the last being app 1393 (199 * 7). With 2000 apps
            // this step allows at most 286 profiles before the index runs past the end.
            set.assignments.push_back({apps[static_cast<std::size_t>(i * 7)].bundleID, apps[static_cast<std::size_t>(i * 7)].name,
                                       std::nullopt, profile.id, std::nullopt, std::nullopt});
        }
    }
    DuziAppRingsSources sources() const
    {
        // The lookup captures this, so the returned sources must not outlive the machine; an
        // unknown id yields an empty optional.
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
    // Built by the first caller, before its timed loop begins, and kept until the program ends, so
    // references to it stay valid.
    static const LargeMachine large;
    return large;
}

void BM_Sections(benchmark::State& state)
{
    const LargeMachine& large = machine();
    const DuziAppRingsSources sources = large.sources();
    // "Notes" occurs in 380 of the 2000 names: 19 of every 100 word pairs contain it.
    for (auto _ : state) benchmark::DoNotOptimize(duzi_app_rings::sections(sources, "note"));
}
BENCHMARK(BM_Sections)->Unit(benchmark::kMillisecond);

void BM_TileModels(benchmark::State& state)
{
    const LargeMachine& large = machine();
    const DuziTileInputs inputs{large.set, large.main, std::nullopt};
    std::vector<DuziAppRingsEntry> entries;
    for (const DuziInstalledApp& app : large.apps) entries.push_back({app, true, false});
    // One round covers all 2000 entries, so the reported time is for the whole set, not for a
    // single tile.
    for (auto _ : state)
        for (const DuziAppRingsEntry& entry : entries) benchmark::DoNotOptimize(appTileModel(inputs, entry));
}
BENCHMARK(BM_TileModels)->Unit(benchmark::kMillisecond);

// A settings page of 820 × 700 whose only content is the grid of every app.
struct GridPage {
    // Members are initialised in declaration order, so this has to stay above the scroll area,
    // whose constructor already needs the application. The comma expression only turns the call
    // into an initialiser.
    bool applicationMade = (bench::ensureWidgetApplication(), true); // before any widget
    QScrollArea area;
    DuziAppTileGrid* grid = nullptr;
    std::vector<DuziAppRingsEntry> entries;

    GridPage()
    {
        const LargeMachine& large = machine();
        for (const DuziInstalledApp& app : large.apps) entries.push_back({app, true, false});
        const DuziTileInputs inputs{large.set, large.main, std::nullopt};
        // The closure takes its own copy of inputs, because the local ends with this constructor
        // while the grid keeps the closure.
        grid = new DuziAppTileGrid({}, [inputs](const DuziAppRingsEntry& entry) { return appTileModel(inputs, entry); });
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        // The layout makes the grid a child of column, and setWidget gives column to the area, so
        // the page's destruction frees both and grid must not be deleted by hand.
        layout->addWidget(grid);
        area.setWidgetResizable(true);
        area.setWidget(column);
        area.resize(static_cast<int>(toPixels(820)), static_cast<int>(toPixels(700)));
        grid->setEntries(entries, std::nullopt);
        area.show();
        settle();
    }
    static void settle()
    {
        // Handling events can cause more of them, such as a layout change that leads to a paint,
        // hence several passes. The count is fixed, so this does not wait for timers that are not
        // yet due.
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
};

void BM_GridNewEntries(benchmark::State& state)
{
    GridPage page;
    std::optional<std::string> hovered;
    for (auto _ : state) {
        // Each round lights another app, as a focus request does.
        hovered = hovered ? std::nullopt : std::optional<std::string>("org.example.app3");
        page.grid->setEntries(page.entries, hovered);
        GridPage::settle();
    }
    state.counters["tiles"] = static_cast<double>(page.grid->tiles().size());
}
BENCHMARK(BM_GridNewEntries)->Unit(benchmark::kMillisecond);

void BM_GridScrollScreen(benchmark::State& state)
{
    GridPage page;
    QScrollBar* bar = page.area.verticalScrollBar();
    const int screen = page.area.viewport()->height();
    for (auto _ : state) {
        // Jumps back to the top when a full screen no longer fits: with a maximum of 1000 and a
        // screen of 700 the positions run 0, 700, 0. Without the wrap the bar would stay at its
        // maximum and later rounds would scroll nothing.
        bar->setValue(bar->value() + screen > bar->maximum() ? 0 : bar->value() + screen);
        GridPage::settle();
    }
    state.counters["tiles"] = static_cast<double>(page.grid->tiles().size());
}
BENCHMARK(BM_GridScrollScreen)->Unit(benchmark::kMillisecond);

// A wheel step (three lines of 20 points) down the grid, and back up at the end.
void BM_GridScrollStep(benchmark::State& state)
{
    GridPage page;
    QScrollBar* bar = page.area.verticalScrollBar();
    const int step = static_cast<int>(toPixels(60));
    for (auto _ : state) {
        bar->setValue(bar->value() + step > bar->maximum() ? 0 : bar->value() + step);
        GridPage::settle();
    }
    // Read once after the loop, so it reports the tiles held at the final scroll position.
    state.counters["tiles"] = static_cast<double>(page.grid->tiles().size());
}
BENCHMARK(BM_GridScrollStep)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorn
