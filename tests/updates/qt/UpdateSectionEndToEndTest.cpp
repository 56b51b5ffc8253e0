// The About page's update row over the real updater and framework, against a feed and a signed archive
// served on 127.0.0.1: the user's clicks alone take it from the version button through "Checking",
// the offer (and its what's-new sheet), the download bar, "Ready to install" and "Relaunch" to the new
// program running. Each state's picture is kept under test-artifacts/updatesqt.

#include "LoopbackUpdater.h"
#include "SectionTestSupport.h"

#include "kit/qt/KitAnimator.h"
#include "updates/DuziLaunchVersion.h"
#include "updates/qt/DuziUpdateSection.h"
#include "updates/qt/DuziWhatsNewSheet.h"
#include "updates/qt/VornFrameClock.h"
#include "updates/qt/VornSegmentedBar.h"

#include <QProcess>

namespace vorn {
namespace {

using Kind = DuziUpdateState::Kind;
using namespace updates_test;

QWidget* shownNamed(QWidget* root, const QString& name)
{
    for (QWidget* child : root->findChildren<QWidget*>())
        if (!child->isHidden() && child->accessibleName() == name) return child;
    return nullptr;
}

std::vector<QString> shownButtons(DuziUpdateSection* section)
{
    std::vector<QString> names;
    for (const DuziUpdateButtonModel& button : section->shownRow().buttons)
        names.push_back(QString::fromStdString(button.title));
    return names;
}

TEST(UpdateSectionEndToEnd, ClicksTakeTheRowFromCheckToARelaunchedNewProgram)
{
    ensureApplication();
    double clock = 9000;
    KitAnimator::setClock([&clock] { return clock; });
    setUpdateControlsClock([&clock] { return clock; });

    Loopback l;
    // The archive in twenty slices, 30 ms apart: the download stays on screen for about half a second.
    const std::string archive = goodArchive();
    l.slice = archive.size() / 20 + 1;
    l.pauseMilliseconds = 30;
    l.offer(archive);
    l.u().start();
    ASSERT_TRUE(l.updater->hasFramework()) << l.updater->state.value().text;

    std::vector<DuziWhatsNewAsk> asked;
    Host host(true);
    auto* section = new DuziUpdateSection(*l.updater, l.scheduler, "1.2.0", [&asked](DuziWhatsNewAsk ask) { asked.push_back(std::move(ask)); },
                                          &host);
    section->setGeometry(static_cast<int>(toPixels(16)), static_cast<int>(toPixels(12)), static_cast<int>(toPixels(348)),
                         static_cast<int>(toPixels(90)));
    host.show();
    const auto settle = [&] {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        section->syncNow();
        clock += 2; // past every fade
        section->syncNow();
    };
    const auto keep = [&](const char* state) {
        EXPECT_TRUE(host.grab().toImage().save(QString::fromStdString((artifacts() / (std::string("e2e-") + state + ".png")).string())));
    };
    settle();
    ASSERT_EQ(l.kind(), Kind::idle);
    keep("idle");

    // The version button asks for a check.
    QWidget* version = shownNamed(section, "Check for updates. Vorn 1.2.0");
    ASSERT_TRUE(version);
    click(version);
    settle();
    EXPECT_EQ(section->shownRow().kind, DuziUpdateRowModel::Kind::checking);
    keep("checking");

    ASSERT_TRUE(l.waitFor([&] { return l.settled(); }));
    ASSERT_EQ(l.kind(), Kind::available) << l.updater->state.value().text;
    settle();
    EXPECT_EQ(section->shownRow().kind, DuziUpdateRowModel::Kind::offer);
    EXPECT_EQ(section->shownRow().newVersion, "1.3.0");
    keep("available");

    // What's new in the offer: the feed's own notes.
    QWidget* whatsNew = shownNamed(section, "What's New in Vorn 1.3.0");
    ASSERT_TRUE(whatsNew);
    click(whatsNew);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, DuziWhatsNewKind::available);
    {
        Host sheetHost(true);
        int closes = 0;
        auto* sheet = new DuziWhatsNewSheet(asked[0], *l.updater, *l.notes, [&closes] { ++closes; }, &l.scheduler, &sheetHost);
        sheet->resize(sheet->sizeHint());
        sheetHost.resize(sheet->size() + QSize(60, 60));
        sheet->move(30, 30);
        sheetHost.show();
        clock += 2;
        sheet->syncEntrance();
        ASSERT_EQ(sheet->footButtons().size(), 2u);
        EXPECT_EQ(sheet->footButtons()[1]->accessibleName(), "Update to 1.3.0");
        EXPECT_TRUE(sheetHost.grab().toImage().save(QString::fromStdString((artifacts() / "e2e-whats-new-offer.png").string())));
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(sheet, &escape);
        EXPECT_EQ(closes, 1);
    }

    // "Update": the download bar fills while the archive comes in slices.
    QWidget* update = shownNamed(section, "Update to Vorn 1.3.0");
    ASSERT_TRUE(update);
    click(update);
    ASSERT_TRUE(l.waitFor([&] {
        const auto progress = l.updater->progress.value();
        return l.kind() != Kind::downloading || (progress && *progress > 0.2 && *progress < 0.9);
    }));
    ASSERT_EQ(l.kind(), Kind::downloading) << "the download ended before it could be seen under way";
    settle();
    EXPECT_EQ(section->shownRow().kind, DuziUpdateRowModel::Kind::download);
    ASSERT_TRUE(section->shownRow().percent);
    EXPECT_EQ(childrenOf<VornSegmentedBar>(section).size(), 1u);
    EXPECT_EQ(shownButtons(section), (std::vector<QString>{"Cancel download"}));
    keep("downloading");

    ASSERT_TRUE(l.waitFor([&] { return l.settled(); }));
    ASSERT_EQ(l.kind(), Kind::ready) << l.updater->state.value().text << " / " << l.updater->state.value().detail.value_or("");
    settle();
    EXPECT_EQ(shownButtons(section), (std::vector<QString>{"Later", "Relaunch"}));
    keep("ready");
    EXPECT_EQ(readFile(l.program), oldProgram) << "nothing is replaced before the user says so";

    // "Relaunch": "Restarting", the program file replaced, and the new program started.
    QWidget* relaunch = shownNamed(section, "Relaunch");
    ASSERT_TRUE(relaunch);
    click(relaunch);
    click(relaunch); // a second quick press finds the choice taken: nothing more happens
    settle();
    EXPECT_EQ(section->shownRow().kind, DuziUpdateRowModel::Kind::restarting);
    keep("restarting");
    ASSERT_TRUE(l.waitFor([&] { return !l.relaunched.empty(); }));
    EXPECT_EQ(l.relaunched.size(), 1u);
    EXPECT_EQ(l.relaunched[0], l.program);
    EXPECT_EQ(readFile(l.program), newProgram);
    // What the program would exec now is the new build: run it and hear it say so.
    QProcess relaunched;
    relaunched.start(QString::fromStdString(l.relaunched[0].string()), {});
    ASSERT_TRUE(relaunched.waitForFinished(10000));
    EXPECT_TRUE(relaunched.readAllStandardOutput().startsWith("new build"));

    delete section;
    setUpdateControlsClock({});
    KitAnimator::setClock({});
}

} // namespace
} // namespace vorn
