// The settings search on every keystroke, and the settings window from nothing to its first paint.

#include "SettingsTestServices.h"

#include "model/DuziBrand.h"
#include "platform/fake/FakeSystemAppearance.h"
#include "settings/general/DuziSetupFlows.h"
#include "settings/qt/DuziSettingsWindow.h"
#include "settings/qt/DuziSettingsWindowController.h"
#include "settings/search/DuziSettingsSearchIndex.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "WidgetBenchApplication.h"

namespace vorn {
namespace {

// Measures one search per query below and a full open, paint and close of the settings window. The
// benchmark's argument selects the query by index, while the window benchmark reuses one window
// object and undoes each opening with the timer paused. Both set the brand name before they touch
// the code under test.
const char* const kQueries[] = {"l", "light", "mouse button", "colour", "qzxwvkjqzxwvkjqzxwvk"};

void BM_SearchKeystroke(benchmark::State& state)
{
    DuziBrand::name = "Vorn";
    const char* query = kQueries[state.range(0)];
    DuziSettingsSearchIndex::search("warm up"); // the index is folded once, on first use
    for (auto _ : state) benchmark::DoNotOptimize(DuziSettingsSearchIndex::search(query));
    state.SetLabel(query);
}
// The arguments 0 to 4 index kQueries directly, so the upper bound has to follow the array's
// length; 1 runs "light".
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Fills the window's setup dependency with flows that do nothing, so no file dialog or reset can
// interrupt a run.
class NoSetup : public DuziSetupFlows {
public:
    void chooseExportFile() override {}
    void chooseImportFile() override {}
    void confirmResetEverything() override {}
};

void BM_OpenSettingsWindow(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    DuziBrand::name = "Vorn";
    test::SettingsTestServices services;
    FakeSystemAppearance system(true);
    NoSetup setup;
    DuziSettingsHostedViews hosted;
    DuziSettingsWindow window({services.controller, services.defaults, services.scheduler, services.interface, system,
                               services.log, setup, hosted, std::string("1.0"), {}, {}, {}, {}, [] { return true; }});
    // Allocated once outside the loop, so the image's memory is not part of the opening time.
    QImage frame(986, 730, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        window.show();
        QWidget* top = window.current()->window();
        QPainter painter(&frame);
        // Rendering straight into the image paints synchronously, without waiting for a paint
        // event.
        top->render(&painter);
        painter.end();
        state.PauseTiming();
        window.close();
        // Deferred deletions need this explicit call, because processEvents alone does not deliver
        // them; whatever they post is then handled below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSettingsWindow)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorn
