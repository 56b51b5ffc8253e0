// The rings page's preview card rebuilt and painted from the edited ring, as on every edit; and the
// strip's app entries and chips worked out over many app rings, as on every change the strip sees.

#include "PreviewTestHosts.h"

#include "duzi/designs/pieces/DuziDesignKit.h"
#include "model/DuziBrand.h"
#include "kit/DuziPromptCenter.h"
#include "settings/preview/DuziAppSwitcher.h"
#include "settings/preview/DuziSwitcherStrip.h"
#include "settings/preview/qt/DuziPreviewCard.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "WidgetBenchApplication.h"

namespace vorn {
namespace {

class BenchApps final : public DuziSwitcherHost {
public:
    const DuziAppProfileSet& appProfiles() const override { return set; }
    std::vector<std::string> recentOrder() const override { return recent; }
    std::optional<std::string> frontmostApp(const std::function<bool(const std::string&)>& hasAppRing) const override
    {
        return hasAppRing(front) ? std::optional(front) : std::nullopt;
    }
    bool chosenByHand() const override { return false; }
    bool followedOnOpen() const override { return true; }
    void setFollowedOnOpen() override {}
    std::optional<std::string> lastDuziTarget() const override { return std::nullopt; }
    Published<std::uint64_t>& duziOpenStamp() override { return stamp; }
    Subscription watchFrontApp(std::function<void()>) override { return {}; }

    DuziAppProfileSet set;
    std::vector<std::string> recent;
    std::string front;
    Published<std::uint64_t> stamp{0};
};

// The starter ring the panel draws: one layer of eight filled seats.
DuziConfiguration starterRings()
{
    DuziConfiguration configuration;
    DuziGroup main = test::ringNamed("Main", 8);
    const char* titles[] = {"Files", "Mail", "Music", "Notes", "Photos", "Terminal", "Web", "Chat"};
    for (std::size_t i = 0; i < 8; ++i) {
        DuziAction& slot = main.layers[0].slots[i];
        slot.kind = DuziActionKind::link;
        slot.title = titles[i];
        slot.target = std::string("https://example.invalid/") + titles[i];
    }
    configuration.groups = {main, test::ringNamed("Work", 6)};
    return configuration;
}

void BM_PreviewFrame(benchmark::State& state)
{
    bench::ensureWidgetApplication();
    DuziBrand::name = "Vorn";
    test::SettingsTestServices services;
    services.controller.live.set(starterRings());
    auto view = services.makeView();
    view->selectGroup(services.controller.live.value().groups.front().id);
    test::RecordingHistory history{services.controller};
    DuziPromptCenter prompts;
    DuziRingOperations operations(*view, history, prompts);
    BenchApps apps;
    DuziDesignKit pieces;
    DuziPreviewCard card({*view, operations, history, history, apps, pieces, [&prompts] { return &prompts; }, nullptr,
                          [] { return true; }, {}, {}, {}});
    card.show();
    // 333 × 415 points at the window's content scale, one pixel per pixel.
    QImage frame(card.size(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(1);
    for (int i = 0; i < 3; ++i) { // the arrival played and the paint caches filled
        services.scheduler.advance(1);
        QCoreApplication::processEvents();
        QPainter warm(&frame);
        card.render(&warm);
    }
    // The controls come to rest a moment after they were made, and keep their pictures from then.
    QElapsedTimer rest;
    rest.start();
    while (rest.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 2; ++i) { // a paint at rest has the pictures taken a turn later
        {
            QPainter warm(&frame);
            card.render(&warm);
        }
        QCoreApplication::processEvents();
    }
    for (auto _ : state) {
        card.refresh();
        QPainter painter(&frame);
        card.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PreviewFrame)->Unit(benchmark::kMillisecond);

void BM_StripModel(benchmark::State& state)
{
    DuziBrand::name = "Vorn";
    test::SettingsTestServices services;
    services.controller.live.set(starterRings());
    BenchApps apps;
    apps.set.isEnabled = true;
    for (int i = 0; i < state.range(0); ++i) {
        DuziAppProfile profile;
        profile.id = Uuid::random();
        profile.name = "App " + std::to_string(i);
        profile.configuration.groups = {test::ringNamed("App ring " + std::to_string(i))};
        apps.set.profiles.push_back(profile);
        DuziAppAssignment assignment;
        assignment.bundleID = "app" + std::to_string(i) + ".desktop";
        assignment.name = profile.name;
        assignment.profileID = profile.id;
        apps.set.assignments.push_back(assignment);
        if (i % 4 == 0) apps.recent.push_back(assignment.bundleID);
    }
    apps.front = "app7.desktop";
    DuziAppSwitcher switcher(services.controller, apps);
    switcher.refreshActiveApp();
    const std::optional<Uuid> selected = services.controller.live.value().groups.front().id;
    // The chips include the app entries, ordered.
    for (auto _ : state) benchmark::DoNotOptimize(DuziSwitcherStrip::chips(switcher, selected, std::nullopt));
}
BENCHMARK(BM_StripModel)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vorn
