#include "UpdateSectionPictures.h"

#include "SceneRegistry.h"
#include "base/FakeScheduler.h"
#include "model/DuziBrand.h"
#include "platform/fake/MemoryDefaults.h"
#include "platform/fake/MemoryNotificationCentre.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitWidget.h"
#include "updates/DuziUpdateFramework.h"
#include "updates/DuziUpdateNotifier.h"
#include "updates/DuziUpdatePrompt.h"
#include "updates/DuziUpdater.h"
#include "updates/qt/DuziUpdateSection.h"
#include "updates/qt/DuziWhatsNewSheet.h"
#include "updates/qt/VornFrameClock.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <memory>

namespace vorn {

namespace {

using Kind = DuziUpdateState::Kind;

// A framework that takes every request and answers none: the pictures set the updater's state.
class StillFramework final : public DuziUpdateFramework {
public:
    std::optional<DuziUpdateError> start(DuziUpdateFrameworkClient&) override { return std::nullopt; }
    bool canCheckForUpdates() const override { return true; }
    void checkForUpdates() override {}
    void checkForUpdatesInBackground() override {}
    bool automaticallyChecksForUpdates() const override { return true; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    std::optional<double> lastUpdateCheckDate() const override { return std::nullopt; }
};

class SilentPrompt final : public DuziUpdatePrompt {
public:
    void ask(const DuziPromptRequest&, std::function<void(std::size_t)> done) override { done(0); }
};

// An updater of its own for one picture, started over the still framework.
struct PictureUpdater {
    FakeScheduler scheduler{1000};
    MemoryDefaults defaults;
    MemoryNotificationCentre centre;
    SilentPrompt prompt;
    QTemporaryDir notesFolder;
    std::unique_ptr<DuziReleaseNotesStore> notes;
    std::unique_ptr<DuziUpdateNotifier> notifier;
    std::unique_ptr<DuziUpdater> updater;

    PictureUpdater()
    {
        DuziBrand::name = "Vorn";
        DuziBundleInfo bundle;
        bundle.shortVersion = "1.2.0";
        bundle.version = "50";
        bundle.path = "/opt/Vorn.AppImage";
        bundle.feedAddress = "https://updates.example.org/feed.xml";
        bundle.publicKey = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
        bundle.bundleIdentifier = "org.example.vorn";
        std::ofstream(notesFolder.filePath("1.2.0.md").toStdString())
            << "## New\n- **Rings of their own:** every app can have its ring.\n- Sounds follow the design.\n\n"
               "## Fixed\n- The tray card keeps its place.\n";
        notes = std::make_unique<DuziReleaseNotesStore>(defaults, notesFolder.path().toStdString(), "1.2.0");
        notifier = std::make_unique<DuziUpdateNotifier>(defaults, scheduler, centre, prompt, bundle);
        updater = std::make_unique<DuziUpdater>(DuziUpdaterDependencies{
            defaults, scheduler, *notifier, *notes, bundle, [] { return std::make_unique<StillFramework>(); }, {}, {},
            [] { return 1'765'000'000.0; }});
        updater->start();
        DuziUpdateInfo info;
        info.version = "1.3.0";
        info.notes = "## Faster\n- Rings open sooner.\n- **Quieter fans:** the ring draws less while it waits.\n";
        info.notesFormat = "markdown";
        info.date = 1'765'000'000;
        updater->info.set(info);
    }
};

// A card-coloured backdrop like the About page's.
class Card : public KitWidget {
public:
    explicit Card(bool dark) { environmentValues().dark = dark; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), environment().dark ? QColor(44, 44, 46) : QColor(236, 236, 238));
    }
};

LayerTree pictureOf(QWidget& widget)
{
    constexpr double scale = 2;
    QImage image(widget.size() * scale, QImage::Format_RGBA8888_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget.render(&image);
    auto pixels = std::make_shared<PixelBuffer>();
    pixels->width = image.width();
    pixels->height = image.height();
    pixels->bytes.resize(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()) * 4);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(pixels->bytes.data() + static_cast<std::size_t>(y) * image.width() * 4, image.constScanLine(y),
                    static_cast<std::size_t>(image.width()) * 4);
    LayerTree tree;
    tree.size = {double(widget.width()), double(widget.height())};
    // Each picture is new content: a renderer that keeps images by id must not show an older one.
    static std::uint64_t nextId = 0x7570'6461'7465'0000;
    tree.layers.push_back(ImageLayer{std::move(pixels), ++nextId, Box{0, 0, tree.size.x, tree.size.y}, true});
    return tree;
}

// The moving parts stand at one moment; `pass` moves the fades' clock on past every fade and spring.
struct StillClock {
    double now = 1e6;
    StillClock()
    {
        KitAnimator::setClock([this] { return now; });
        setUpdateControlsClock([] { return 812'000'000.3; });
    }
    void pass() { now += 5; }
    ~StillClock()
    {
        KitAnimator::setClock({});
        setUpdateControlsClock({});
    }
};

LayerTree sectionPicture(DuziUpdateState state, std::optional<double> progress, bool dark)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
    StillClock still;
    PictureUpdater u;
    Card card(dark);
    card.resize(static_cast<int>(toPixels(380)), static_cast<int>(toPixels(104)));
    auto* section = new DuziUpdateSection(*u.updater, u.scheduler, "1.2.0", [](DuziWhatsNewAsk) {}, &card);
    section->setGeometry(static_cast<int>(toPixels(16)), static_cast<int>(toPixels(12)), static_cast<int>(toPixels(348)),
                         static_cast<int>(toPixels(90)));
    card.show();
    const bool unavailable = state.is(Kind::unavailable);
    u.updater->state.set(std::move(state));
    u.updater->progress.set(progress);
    // The reason updates are off shows under the badge only when asked for.
    if (unavailable) section->model().pressReason();
    section->syncNow();
    QCoreApplication::processEvents();
    still.pass();
    section->syncNow();
    return pictureOf(card);
}

LayerTree sheetPicture(DuziWhatsNewAsk ask, bool offer, bool dark)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
    StillClock still;
    PictureUpdater u;
    if (offer) u.updater->state.set(DuziUpdateState::of(Kind::available));
    Card card(dark);
    auto* sheet = new DuziWhatsNewSheet(std::move(ask), *u.updater, *u.notes, [] {}, &u.scheduler, &card);
    sheet->resize(sheet->sizeHint());
    card.resize(sheet->size() + QSize(60, 60));
    sheet->move(30, 30);
    card.show();
    QCoreApplication::processEvents();
    still.pass();
    sheet->syncEntrance();
    return pictureOf(card);
}

} // namespace

void addUpdateSectionScenes(SceneRegistry& registry)
{
    struct State {
        const char* name;
        DuziUpdateState state;
        std::optional<double> progress;
    };
    const State states[] = {
        {"checking", DuziUpdateState::of(Kind::checking), {}},
        {"idle", DuziUpdateState::of(Kind::idle), {}},
        {"up-to-date", DuziUpdateState::of(Kind::upToDate), {}},
        {"available", DuziUpdateState::of(Kind::available), {}},
        {"downloading", DuziUpdateState::of(Kind::downloading), 0.42},
        {"extracting", DuziUpdateState::of(Kind::extracting), {}},
        {"installing", DuziUpdateState::of(Kind::installing), {}},
        {"ready", DuziUpdateState::of(Kind::ready), {}},
        {"failed", DuziUpdateState::failed("The update could not be downloaded. Nothing was changed.", "timeout"), {}},
        {"unavailable", DuziUpdateState::unavailable("This build isn't set up to receive updates."), {}},
    };
    for (const bool dark : {true, false})
        for (const State& s : states) {
            const std::string scheme = dark ? "dark" : "light";
            registry.add({"update-section-" + std::string(s.name) + "-" + scheme,
                          "the About page's update row, " + std::string(s.name) + ", " + scheme, 2, 1,
                          [state = s.state, progress = s.progress, dark](double) { return sectionPicture(state, progress, dark); }});
        }
    struct Sheet {
        const char* name;
        DuziWhatsNewAsk ask;
        bool offer;
    };
    const Sheet sheets[] = {
        {"available", {"1.3.0", DuziWhatsNewKind::available, std::nullopt, [] {}}, true},
        {"installed", {"1.2.0", DuziWhatsNewKind::installed, std::nullopt, {}}, false},
        {"after-update", {"1.2.0", DuziWhatsNewKind::afterUpdate, "1.1.0", {}}, false},
        {"no-notes", {"9.9", DuziWhatsNewKind::afterUpdate, std::nullopt, {}}, false},
    };
    for (const bool dark : {true, false})
        for (const Sheet& s : sheets) {
            const std::string scheme = dark ? "dark" : "light";
            registry.add({"whats-new-" + std::string(s.name) + "-" + scheme, "the what's-new sheet, " + std::string(s.name) + ", " + scheme,
                          2, 1, [ask = s.ask, offer = s.offer, dark](double) { return sheetPicture(ask, offer, dark); }});
        }
}

} // namespace vorn
