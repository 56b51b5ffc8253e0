// The tray card's two costs a person waits for: from the click on the tray icon to the card's first
// painted frame (offscreen), and the troubleshooting report over a setup of 1024 rings.

#include "base/FakeScheduler.h"
#include "diagnostics/DuziLog.h"
#include "menubar/DuziTroubleshooting.h"
#include "menubar/qt/DuziTrayStatusItem.h"
#include "platform/fake/FakeSystemAppearance.h"
#include "platform/fake/MemoryDefaults.h"
#include "kit/VornInterface.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include "WidgetBenchApplication.h"

namespace vorn {
namespace {

// Drives one tray item through open, paint and close in every round, and separately builds the
// report text from a prepared set of facts. The log with empty bodies keeps message output out of
// the timings. In the card benchmark only the click and the grab are timed; closing happens while
// the timer is paused and has to be complete before the next click, so that each round starts with
// the card gone.
class QuietLog final : public DuziLog {
public:
    void info(std::string_view) override {}
    void notice(std::string_view) override {}
    void error(std::string_view) override {}
    void debug(std::string_view) override {}
};

void BM_CardOpen(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    // Locals are destroyed in reverse order, so everything handed to the item, and the
    // configuration its refresh closure captures by reference, is declared before it and outlives
    // it.
    FakeScheduler clock;
    QuietLog log;
    MemoryDefaults defaults;
    VornInterface look(defaults);
    FakeSystemAppearance appearance;
    DuziConfiguration configuration;
    DuziGroup ring;
    ring.name = "Main";
    ring.keystroke = DuziKeystroke{49, DuziKeystroke::controlFlag | DuziKeystroke::optionFlag};
    configuration.groups.push_back(ring);
    DuziTrayStatusItem item({clock, log, look, appearance, {}, {}, QStringLiteral("Version 1.4")});
    item.menu().refresh = [&configuration](DuziStatusMenuModel& model) {
        model.card.refresh(configuration, false);
        model.look.refresh(configuration);
    };
    for (auto _ : state) {
        item.menu().click(500, 10);
        // The first frame: the card's window painted once.
        QPixmap frame = item.panel()->grab();
        benchmark::DoNotOptimize(frame);
        state.PauseTiming();
        item.menu().closeCard();
        clock.advance(1);
        // No event loop runs here, so deferred deletions would pile up from round to round unless
        // delivered by hand; the null receiver covers all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CardOpen)->Unit(benchmark::kMillisecond);

void BM_ReportText(benchmark::State& state)
{
    DuziConfiguration configuration;
    for (int i = 0; i < 1024; ++i) {
        DuziGroup ring;
        ring.name = "Ring " + std::to_string(i);
        // The two triggers overlap: 342 rings get a keystroke, 205 a mouse button, 69 of them both
        // (ring 15, for example), and 546 neither.
        if (i % 3 == 0) ring.keystroke = DuziKeystroke{49, DuziKeystroke::controlFlag};
        if (i % 5 == 0) ring.mouseButton = 4;
        DuziLayer layer;
        for (int s = 0; s < 8; ++s) {
            DuziAction slot;
            slot.kind = s % 2 ? DuziActionKind::app : DuziActionKind::empty;
            layer.slots.push_back(slot);
        }
        ring.layers.push_back(layer);
        configuration.groups.push_back(ring);
    }
    const DuziAppProfileSet appRings;
    DuziTroubleshootingFacts facts;
    // The facts hold addresses, so the configuration and the app rings must stay alive through the
    // loop; global and live are the same object here.
    facts.global = &configuration;
    facts.live = &configuration;
    facts.appRings = &appRings;
    facts.census = {3, 2, 1, 1, 0};
    facts.fileManagerAccess = [] { return DuziFileManagerAccess::other; };
    facts.version = "1.4";
    facts.build = "57";
    facts.systemName = "Debian GNU/Linux 12 (bookworm)";
    for (auto _ : state) benchmark::DoNotOptimize(DuziTroubleshooting::reportText(facts));
}
BENCHMARK(BM_ReportText)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorn
