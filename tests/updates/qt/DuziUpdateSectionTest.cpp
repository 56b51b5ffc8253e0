// The update row and the what's-new sheet drawn offscreen over the real updater on the fake clock:
// every state's row (pictures kept under test-artifacts/updatesqt), the buttons' cursor bookkeeping,
// the reload arrow's turns, the download bar's fill and stillness, the checking pill that never
// stops, the popout primary button's size and opacities, and the sheet's foot.

#include "SectionTestSupport.h"
#include "UpdaterFixture.h"

#include "model/DuziBrand.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitPainter.h"
#include "kit/qt/KitWidget.h"
#include "kit/qt/VDButton.h"
#include "updates/qt/DuziUpdateSection.h"
#include "updates/qt/DuziWhatsNewSheet.h"
#include "updates/qt/VornCheckingPill.h"
#include "updates/qt/VornFrameClock.h"
#include "updates/qt/VornIconButton.h"
#include "updates/qt/VornPillButton.h"
#include "updates/qt/VornSegmentedBar.h"
#include "updates/qt/VornUpdateButton.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>

namespace vorn {
namespace {

using Kind = DuziUpdateState::Kind;
using namespace updates_test;

int cursorDepth()
{
    int depth = 0;
    std::vector<QCursor> taken;
    while (QGuiApplication::overrideCursor()) {
        taken.push_back(*QGuiApplication::overrideCursor());
        QGuiApplication::restoreOverrideCursor();
        ++depth;
    }
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) QGuiApplication::setOverrideCursor(*it);
    return depth;
}

void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

struct SectionWidgetFixture : UpdaterFixture {
    std::vector<DuziWhatsNewAsk> asked;
    double clock = 5000;

    SectionWidgetFixture()
    {
        ensureApplication();
        DuziBrand::name = "Vorn";
        setUpdateControlsClock([this] { return clock; });
        KitAnimator::setClock([this] { return clock; });
        started();
    }
    ~SectionWidgetFixture()
    {
        setUpdateControlsClock({});
        KitAnimator::setClock({});
    }
    DuziUpdateSection* make(QWidget* host)
    {
        auto* section = new DuziUpdateSection(*updater, scheduler, "1.2.0",
                                              [this](DuziWhatsNewAsk ask) { asked.push_back(std::move(ask)); }, host);
        section->setGeometry(static_cast<int>(toPixels(16)), static_cast<int>(toPixels(12)), static_cast<int>(toPixels(348)),
                             static_cast<int>(toPixels(90)));
        host->show();
        section->show();
        section->syncNow();
        return section;
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST(DuziUpdateSection, EveryStateDrawsItsRowAndItsButtons)
{
    struct Case {
        std::string name;
        DuziUpdateState state;
        std::optional<double> progress;
        std::vector<QString> buttons; // accessible names, left to right
    };
    const std::vector<Case> cases = {
        {"checking", DuziUpdateState::of(Kind::checking), {}, {"Cancel check"}},
        {"idle", DuziUpdateState::of(Kind::idle), {}, {"Check for updates. Vorn 1.2.0", "What's New in Vorn 1.2.0", "Check Again"}},
        {"up-to-date", DuziUpdateState::of(Kind::upToDate), {}, {"Check for updates. Vorn 1.2.0", "What's New in Vorn 1.2.0", "Check Again"}},
        {"available", DuziUpdateState::of(Kind::available), {}, {"What's New in Vorn 1.3.0", "Update to Vorn 1.3.0"}},
        {"downloading", DuziUpdateState::of(Kind::downloading), 0.42, {"Cancel download"}},
        {"extracting", DuziUpdateState::of(Kind::extracting), {}, {}},
        {"installing", DuziUpdateState::of(Kind::installing), {}, {}},
        {"ready", DuziUpdateState::of(Kind::ready), {}, {"Later", "Relaunch"}},
        {"failed", DuziUpdateState::failed("The update could not be downloaded. Nothing was changed.", "timeout"), {}, {"Try Again"}},
        {"unavailable", DuziUpdateState::unavailable("This build isn't set up to receive updates."), {}, {"Why updates are off. Vorn 1.2.0", "What's New in Vorn 1.2.0"}},
    };
    for (const bool dark : {true, false}) {
        for (const Case& c : cases) {
            SectionWidgetFixture f;
            Host host(dark);
            DuziUpdateSection* section = f.make(&host);
            DuziUpdateInfo info;
            info.version = "1.3.0";
            f.updater->info.set(info);
            f.updater->state.set(c.state);
            f.updater->progress.set(c.progress);
            if (c.state.is(Kind::unavailable)) section->model().pressReason();
            section->syncNow();
            f.clock += 1;
            f.settle();
            std::vector<std::pair<int, QString>> shown;
            for (QWidget* child : section->findChildren<QWidget*>())
                if (!child->isHidden() && (dynamic_cast<VornHoverButton*>(child) || dynamic_cast<VornUpdateButton*>(child)))
                    shown.emplace_back(child->x(), child->accessibleName());
            std::sort(shown.begin(), shown.end());
            std::vector<QString> names;
            for (const auto& [x, name] : shown) names.push_back(name);
            EXPECT_EQ(names, c.buttons) << c.name;
            // The badge hugs its row inside the section's width.
            EXPECT_GT(section->badgeRect().width(), 40) << c.name;
            EXPECT_LE(section->badgeRect().right(), 348.5) << c.name;
            EXPECT_EQ(childrenOf<VornCheckingPill>(section).size(), c.state.is(Kind::checking) ? 1u : 0u) << c.name;
            EXPECT_EQ(childrenOf<VornSegmentedBar>(section).size(), c.state.is(Kind::downloading) ? 1u : 0u) << c.name;
            const QImage picture = host.grab().toImage();
            EXPECT_TRUE(picture.save(QString::fromStdString(
                (artifacts() / ("section-" + c.name + (dark ? "-dark" : "-light") + ".png")).string())));
        }
    }
}

TEST(DuziUpdateSection, ANewStateCrossFadesTheRowsWhileTheBadgeSpringsToItsWidth)
{
    for (const bool reduce : {false, true}) {
        SectionWidgetFixture f;
        Host host(true);
        DuziUpdateSection* section = f.make(&host);
        section->setReduceMotion(reduce);
        f.updater->state.set(DuziUpdateState::of(Kind::idle));
        section->syncNow();
        const double idleWidth = section->badgeRect().width();
        EXPECT_DOUBLE_EQ(section->shownBadgeWidth(), idleWidth);
        EXPECT_DOUBLE_EQ(section->rowOpacity(), 1);

        f.updater->state.set(DuziUpdateState::of(Kind::ready));
        section->syncNow();
        const double readyWidth = section->badgeRect().width();
        ASSERT_GT(std::abs(readyWidth - idleWidth), 20) << "the two rows differ enough to see the spring";
        EXPECT_TRUE(section->leavingRowShown());
        EXPECT_DOUBLE_EQ(section->rowOpacity(), 0);
        EXPECT_DOUBLE_EQ(section->shownBadgeWidth(), reduce ? readyWidth : idleWidth) << reduce;
        const auto* later = childrenOf<VornPillButton>(section).at(0);
        ASSERT_TRUE(later->graphicsEffect()) << "the new buttons fade in with the row";

        f.clock += 0.12;
        section->syncNow();
        EXPECT_GT(section->rowOpacity(), 0.2);
        EXPECT_LT(section->rowOpacity(), 0.95);
        if (!reduce) {
            const double between = (section->shownBadgeWidth() - idleWidth) / (readyWidth - idleWidth);
            EXPECT_GT(between, 0.2);
            EXPECT_LT(between, 0.95);
            EXPECT_TRUE(host.grab().toImage().save(QString::fromStdString((artifacts() / "section-idle-to-ready-dark.png").string())));
        }

        f.clock += 1.5;
        section->syncNow();
        EXPECT_DOUBLE_EQ(section->rowOpacity(), 1);
        EXPECT_DOUBLE_EQ(section->shownBadgeWidth(), readyWidth);
        EXPECT_FALSE(section->leavingRowShown());
        EXPECT_FALSE(later->graphicsEffect()) << "a settled row paints its buttons plainly";

        // A row that changes within one state ("Still checking") changes at once.
        f.updater->state.set(DuziUpdateState::of(Kind::checking));
        section->syncNow();
        f.scheduler.advance(DuziUpdateSectionModel::kSlowCheck + 0.1);
        section->syncNow();
        EXPECT_EQ(section->shownRow().text, "Still checking");
        EXPECT_FALSE(section->leavingRowShown());
        EXPECT_DOUBLE_EQ(section->shownBadgeWidth(), section->badgeRect().width());
    }
}

TEST(DuziUpdateSection, TheLineUnderTheBadgeComesAndGoesAtItsOwnPace)
{
    // How far each fade has come 0.15 s after it started: the failure line comes quickly (0.3 s
    // spring) and leaves slowly (0.6 s); the reason updates are off comes and goes alike (0.25 s); a
    // line that leaves with its state leaves with the state's change (0.35 s). A critically damped
    // spring of response r has (1 + ωt)·e^(−ωt) left to go, ω = 2π / r.
    struct Case {
        const char* name;
        std::function<void(SectionWidgetFixture&, DuziUpdateSection&)> arrange; // the line is showing after this
        std::function<void(SectionWidgetFixture&, DuziUpdateSection&)> act;     // starts the fade looked at
        bool comes;
        double low, high; // the line's opacity 0.15 s after the act
    };
    const auto failed = [](SectionWidgetFixture& f, DuziUpdateSection&) {
        f.updater->state.set(DuziUpdateState::failed("No connection. Nothing was changed.", std::nullopt));
    };
    const auto off = [](SectionWidgetFixture& f, DuziUpdateSection& s) {
        f.updater->state.set(DuziUpdateState::unavailable("This build isn't set up to receive updates."));
        s.syncNow();
        s.model().pressReason();
    };
    const auto nothing = [](SectionWidgetFixture&, DuziUpdateSection&) {};
    const Case cases[] = {
        {"failure comes", nothing, failed, true, 0.80, 0.84},
        {"failure goes after 4 s", failed, [](SectionWidgetFixture& f, DuziUpdateSection&) { f.scheduler.advance(4.1); }, false, 0.50, 0.57},
        {"failure goes with its state", failed,
         [](SectionWidgetFixture& f, DuziUpdateSection&) { f.updater->state.set(DuziUpdateState::of(Kind::idle)); }, false, 0.22, 0.28},
        {"reason comes", nothing, off, true, 0.87, 0.91},
        {"reason goes after 5 s", off, [](SectionWidgetFixture& f, DuziUpdateSection&) { f.scheduler.advance(5.1); }, false, 0.09, 0.13},
    };
    for (const Case& c : cases) {
        SectionWidgetFixture f;
        Host host(true);
        DuziUpdateSection* section = f.make(&host);
        c.arrange(f, *section);
        section->syncNow();
        f.clock += 3;
        EXPECT_NEAR(section->explanationOpacity(), c.comes ? 0 : 1, 1e-9) << c.name;
        c.act(f, *section);
        section->syncNow();
        EXPECT_EQ(section->shownRow().explanation.has_value(), c.comes) << c.name;
        f.clock += 0.15;
        EXPECT_GE(section->explanationOpacity(), c.low) << c.name;
        EXPECT_LE(section->explanationOpacity(), c.high) << c.name;
        f.clock += 3;
        EXPECT_NEAR(section->explanationOpacity(), c.comes ? 1 : 0, 1e-3) << c.name;
    }
}

TEST(DuziUpdateSection, TheSectionsTooltipAndTheExplanationFollowTheState)
{
    SectionWidgetFixture f;
    Host host(true);
    DuziUpdateSection* section = f.make(&host);
    f.updater->state.set(DuziUpdateState::failed("No connection. Nothing was changed.", std::nullopt));
    section->syncNow();
    EXPECT_EQ(section->toolTip(), "No connection. Nothing was changed.");
    EXPECT_EQ(section->shownRow().explanation, "No connection. Nothing was changed.");
    f.scheduler.advance(4.1);
    section->syncNow();
    EXPECT_FALSE(section->shownRow().explanation);
    EXPECT_EQ(section->toolTip(), "No connection. Nothing was changed.");
    f.updater->state.set(DuziUpdateState::of(Kind::idle));
    section->syncNow();
    EXPECT_EQ(section->toolTip(), "");
    EXPECT_EQ(section->accessibleName(), "Software Update");
}

TEST(DuziUpdateSection, EnteringAndLeavingControlsLeavesTheCursorStackAsItWas)
{
    ensureApplication();
    const int before = cursorDepth();
    {
        Host host(true);
        auto* on = new VornIconButton("xmark", std::nullopt, "Cancel check", &host);
        auto* off = new VornPillButton("Try Again", false, false, &host);
        off->setActive(false);
        auto* update = new VornUpdateButton("Update", &host);
        host.show();
        enter(on);
        EXPECT_EQ(cursorDepth(), before + 1);
        leave(on);
        EXPECT_EQ(cursorDepth(), before);
        enter(off);
        EXPECT_EQ(cursorDepth(), before) << "a button that does not act pushes nothing";
        EXPECT_TRUE(off->hovered()) << "but takes its hover look";
        leave(off);
        EXPECT_EQ(cursorDepth(), before) << "and so pops nothing";
        enter(update);
        EXPECT_EQ(cursorDepth(), before + 1);
        leave(update);
        EXPECT_EQ(cursorDepth(), before);
        // Disabled under the pointer: its own push goes, once.
        enter(on);
        on->setActive(false);
        EXPECT_EQ(cursorDepth(), before);
        leave(on);
        EXPECT_EQ(cursorDepth(), before);
        // Removed under the pointer: the same.
        enter(update);
        EXPECT_EQ(cursorDepth(), before + 1);
        delete update;
        EXPECT_EQ(cursorDepth(), before);
        auto* pill = new VornPillButton("Later", false, false, &host);
        pill->show();
        enter(pill);
        pill->hide();
        EXPECT_EQ(cursorDepth(), before);
        EXPECT_FALSE(pill->hovered());
    }
    EXPECT_EQ(cursorDepth(), before);
}

// The row's small buttons (the About page's version and reason buttons among them) are buttons to a
// screen reader, named as their owner names them, and pressed through it as by a click; one that does
// not act says so and ignores the press.
TEST(DuziUpdateSection, ItsSmallButtonsAreButtonsAScreenReaderCanPress)
{
    ensureApplication();
    Host host(true);
    int pressed = 0;
    auto* icon = new VornIconButton("xmark", std::nullopt, "Cancel check", &host);
    auto* pill = new VornPillButton("Try Again", false, false, &host);
    auto* off = new VornPillButton("Later", false, false, &host);
    off->setActive(false);
    for (VornHoverButton* button : std::initializer_list<VornHoverButton*>{icon, pill, off})
        button->setAction([&] { ++pressed; });
    host.show();
    struct Case {
        VornHoverButton* button;
        QString name;
        bool acts;
    };
    for (const Case& c : {Case{icon, "Cancel check", true}, Case{pill, "Try Again", true}, Case{off, "Later", false}}) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(c.button);
        ASSERT_NE(element, nullptr) << c.name.toStdString();
        EXPECT_EQ(element->role(), QAccessible::Button) << c.name.toStdString();
        EXPECT_EQ(element->text(QAccessible::Name), c.name);
        EXPECT_EQ(bool(element->state().disabled), !c.acts) << c.name.toStdString();
        QAccessibleActionInterface* actions = element->actionInterface();
        ASSERT_NE(actions, nullptr) << c.name.toStdString();
        if (c.acts) {
            ASSERT_FALSE(actions->actionNames().isEmpty());
            EXPECT_EQ(actions->actionNames().front(), QAccessibleActionInterface::pressAction());
        } else {
            EXPECT_TRUE(actions->actionNames().isEmpty()) << "a button that does not act offers nothing";
        }
        const int before = pressed;
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(pressed, before + (c.acts ? 1 : 0)) << c.name.toStdString();
    }
}

TEST(DuziUpdateSection, TheReloadArrowsTurnsAccumulateAndDisabledButtonsDoNotAct)
{
    ensureApplication();
    double now = 100;
    KitAnimator::setClock([&now] { return now; });
    Host host(true);
    int runs = 0;
    auto* reload = new VornIconButton("arrow.clockwise", std::nullopt, "Check Again", &host);
    reload->setAction([&runs] { ++runs; });
    host.show();
    click(reload);
    click(reload);
    click(reload);
    EXPECT_EQ(runs, 3);
    EXPECT_DOUBLE_EQ(reload->turnsTarget(), 3);
    now += 0.3;
    EXPECT_GT(reload->turns(), 0);
    EXPECT_LT(reload->turns(), 3);
    now += 0.7;
    EXPECT_DOUBLE_EQ(reload->turns(), 3);
    reload->setActive(false);
    click(reload);
    EXPECT_EQ(runs, 3);
    EXPECT_DOUBLE_EQ(reload->turnsTarget(), 3) << "a button that does not act does not turn";
    auto* cross = new VornIconButton("xmark", std::nullopt, "Cancel check", &host);
    click(cross);
    EXPECT_DOUBLE_EQ(cross->turnsTarget(), 0);
    KitAnimator::setClock({});
}

TEST(DuziUpdateSection, TheBarFillsAndStandsStillUnderReducedMotionWhileThePillKeepsTurning)
{
    ensureApplication();
    Host host(true);
    auto* bar = new VornSegmentedBar(&host);
    bar->setGeometry(0, 0, static_cast<int>(toPixels(104)), static_cast<int>(toPixels(6)));
    auto* pill = new VornCheckingPill("Checking", &host);
    pill->resize(pill->sizeHint());
    host.show();
    bar->setValue(0.0);
    EXPECT_NEAR(bar->fillWidth(), 7, 0.01);
    bar->setValue(1.3);
    KitAnimator::setClock([] { return 1e6; }); // long after the slide
    EXPECT_NEAR(bar->fillWidth(), toContent(bar->width()), 0.01);
    KitAnimator::setClock({});
    EXPECT_TRUE(bar->ticking());
    bar->setReduceMotion(true);
    EXPECT_FALSE(bar->ticking());
    EXPECT_TRUE(pill->ticking()) << "the pill does not consult reduced motion";
    // Two moments of the still bar look the same; the pill moves.
    double now = 700;
    setUpdateControlsClock([&now] { return now; });
    bar->setValue(std::nullopt);
    const QImage first = bar->grab().toImage();
    const QImage firstPill = pill->grab().toImage();
    now += 0.4;
    EXPECT_EQ(bar->grab().toImage(), first);
    EXPECT_NE(pill->grab().toImage(), firstPill);
    setUpdateControlsClock({});
}

TEST(DuziUpdateSection, AKeptCheckingPillLooksLikeANewOneAfterItsTextOrSchemeChanges)
{
    // The pill keeps its still parts between frames: a new text or scheme must not show the old ones.
    ensureApplication();
    double now = 700;
    setUpdateControlsClock([&now] { return now; });
    const auto fresh = [](const QString& text, bool dark) {
        Host host(dark);
        auto* pill = new VornCheckingPill(text, &host);
        pill->resize(pill->sizeHint());
        return pill->grab().toImage();
    };
    Host host(true);
    auto* pill = new VornCheckingPill("Checking", &host);
    pill->resize(pill->sizeHint());
    pill->grab();
    pill->setText("Still checking");
    pill->resize(pill->sizeHint());
    EXPECT_EQ(pill->grab().toImage(), fresh("Still checking", true));
    host.environmentValues().dark = false;
    EXPECT_EQ(pill->grab().toImage(), fresh("Still checking", false));
    setUpdateControlsClock({});
}

TEST(DuziUpdateSection, ThePopoutPrimaryButtonIsItsLabelPlusTwentyEightOrItsWidthAndDimsInOrder)
{
    ensureApplication();
    Host host(true);
    auto* natural = new VDButton(VDButton::Style::popoutPrimary, "Continue", &host);
    auto* fixed = new VDButton(VDButton::Style::popoutPrimary, "A much longer label than fits", &host);
    fixed->setFixedContentWidth(104);
    const QFontMetricsF metrics(kitFont(natural, shownAs(12.5), 600), natural);
    EXPECT_NEAR(toContent(natural->sizeHint().width()), metrics.horizontalAdvance("Continue") + 28, 1.0);
    EXPECT_NEAR(toContent(fixed->sizeHint().width()), 104, 1.0);
    EXPECT_NEAR(toContent(natural->sizeHint().height()), 30, 1.0);
    host.show();
    natural->resize(natural->sizeHint());
    EXPECT_DOUBLE_EQ(natural->faceOpacity(), 1);
    KitAnimator::setClock([] { return 1e6; });
    // Pressed under the pointer reads 0.62, not 0.78; disabled 0.45 whatever the pointer does.
    const QPointF at(natural->width() / 2.0, natural->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, natural->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(natural, &press);
    EXPECT_NEAR(natural->faceOpacity(), 0.62, 1e-9);
    natural->setEnabled(false);
    EXPECT_NEAR(natural->faceOpacity(), 0.45, 1e-9);
    KitAnimator::setClock({});
    QImage strip(QSize(natural->width() + fixed->sizeHint().width() + 30, natural->height() + 20), QImage::Format_ARGB32_Premultiplied);
    strip.fill(QColor(44, 44, 46));
    natural->setEnabled(true);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-5, -5), QPointF(-5, -5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(natural, &release);
    natural->render(&strip, QPoint(10, 10));
    fixed->resize(fixed->sizeHint());
    fixed->render(&strip, QPoint(natural->width() + 20, 10));
    EXPECT_TRUE(strip.save(QString::fromStdString((artifacts() / "popout-primary-dark.png").string())));
}

struct SheetFixture : SectionWidgetFixture {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("whatsnew-sheet-" + std::to_string(::getpid()));
    DuziReleaseNotesStore store{defaults, folder, "1.2.0"};
    std::vector<std::string> calls;

    SheetFixture()
    {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "1.2.0.md") << "## New\n- **Rings of their own:** every app can have its ring.\n"
                                              "- Sounds follow the design.\n\n## Fixed\n- The tray card keeps its place.\n";
    }
    ~SheetFixture() { std::filesystem::remove_all(folder); }
    DuziWhatsNewSheet* make(QWidget* host, DuziWhatsNewAsk ask)
    {
        auto* sheet = new DuziWhatsNewSheet(std::move(ask), *updater, store, [this] { calls.push_back("close"); }, &scheduler, host);
        sheet->resize(sheet->sizeHint());
        host->resize(sheet->size() + QSize(60, 60));
        sheet->move(30, 30);
        host->show();
        settle();
        // Past the entrance, so the pictures show the sheet at rest.
        clock += 2;
        sheet->syncEntrance();
        return sheet;
    }
};

TEST(DuziWhatsNewSheet, TheFootFollowsTheOfferAndUpdateToClosesFirst)
{
    SheetFixture f;
    Host host(true);
    DuziUpdateInfo info;
    info.version = "1.3.0";
    info.notes = "## Faster\n- Rings open sooner.\n";
    info.notesFormat = "markdown";
    info.date = 1'765'000'000;
    f.updater->info.set(info);
    f.updater->state.set(DuziUpdateState::of(Kind::available));
    DuziWhatsNewSheet* sheet =
        f.make(&host, {"1.3.0", DuziWhatsNewKind::available, std::nullopt, [&f] { f.calls.push_back("update"); }});
    ASSERT_EQ(sheet->footButtons().size(), 2u);
    EXPECT_EQ(sheet->footButtons()[0]->accessibleName(), "Not Now");
    EXPECT_EQ(sheet->footButtons()[1]->accessibleName(), "Update to 1.3.0");
    EXPECT_GE(sheet->notesAreaHeight(), 60);
    EXPECT_LE(sheet->notesAreaHeight(), 330);
    EXPECT_TRUE(host.grab().toImage().save(QString::fromStdString((artifacts() / "whats-new-available-dark.png").string())));
    click(sheet->footButtons()[1]);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"close", "update"}));
    // The offer moves on under the open sheet: the foot reads "Continue" at once.
    f.updater->state.set(DuziUpdateState::of(Kind::downloading));
    f.settle();
    ASSERT_EQ(sheet->footButtons().size(), 1u);
    EXPECT_EQ(sheet->footButtons()[0]->accessibleName(), "Continue");
}

TEST(DuziWhatsNewSheet, ItsPartsFadeInAndTheHeaderAndNotesRiseIntoPlaceAfterAMoment)
{
    SheetFixture f;
    Host host(true);
    auto* sheet = new DuziWhatsNewSheet({"1.2.0", DuziWhatsNewKind::installed, std::nullopt, {}}, *f.updater, f.store,
                                        [] {}, &f.scheduler, &host);
    sheet->resize(sheet->sizeHint());
    host.resize(sheet->size() + QSize(60, 60));
    sheet->move(30, 30);
    host.show();
    QScrollArea* notes = sheet->findChild<QScrollArea*>();
    ASSERT_TRUE(notes);
    const auto opacityOf = [](QWidget* widget) {
        const auto* effect = dynamic_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
        return effect ? effect->opacity() : 1.0;
    };
    struct Moment {
        double after;
        double low, high;
    };
    // Nothing moves in the first 0.05 s; the spring is most of the way by 0.3 s and at rest by 1.5 s.
    const std::vector<Moment> moments = {{0.0, 0, 0}, {0.04, 0, 0}, {0.2, 0.2, 0.9}, {0.4, 0.7, 1.02}, {1.5, 1, 1}};
    const double start = f.clock;
    std::vector<int> tops;
    for (const Moment& m : moments) {
        f.clock = start + m.after;
        sheet->syncEntrance();
        EXPECT_GE(sheet->entrance(), m.low - 1e-9) << m.after;
        EXPECT_LE(sheet->entrance(), m.high + 1e-9) << m.after;
        EXPECT_NEAR(opacityOf(notes), sheet->entrance(), 1e-9) << m.after;
        EXPECT_NEAR(opacityOf(sheet->footButtons().at(0)), sheet->entrance(), 1e-9) << m.after;
        tops.push_back(notes->y());
        if (m.after == 0.2) EXPECT_TRUE(host.grab().toImage().save(QString::fromStdString((artifacts() / "whats-new-entrance-dark.png").string())));
    }
    // The notes start 8 points low and come up to their place; the foot does not move.
    EXPECT_NEAR(tops.front() - tops.back(), toPixels(8), 1.0);
    EXPECT_FALSE(notes->graphicsEffect()) << "at rest the notes paint plainly";
}

TEST(DuziWhatsNewSheet, EachSituationShowsItsNotesOrTheEmptyCardAndKeysPressItsButtons)
{
    for (const bool dark : {true, false}) {
        SheetFixture f;
        Host host(dark);
        DuziWhatsNewSheet* installed = f.make(&host, {"1.2.0", DuziWhatsNewKind::installed, std::nullopt, {}});
        ASSERT_EQ(installed->footButtons().size(), 1u);
        EXPECT_EQ(installed->footButtons()[0]->accessibleName(), "Done");
        EXPECT_EQ(installed->accessibleName(), "What's new in Vorn 1.2.0");
        EXPECT_TRUE(host.grab().toImage().save(
            QString::fromStdString((artifacts() / (std::string("whats-new-installed-") + (dark ? "dark" : "light") + ".png")).string())));
        QKeyEvent enterKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(installed, &enterKey);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(installed, &escape);
        EXPECT_EQ(f.calls, (std::vector<std::string>{"close", "close"}));
        delete installed;

        Host empty(dark);
        DuziWhatsNewSheet* none = f.make(&empty, {"9.9", DuziWhatsNewKind::afterUpdate, "1.2.0", {}});
        EXPECT_FALSE(none->model().parsedNotes(f.updater->state.value(), f.updater->info.value()));
        EXPECT_EQ(none->footButtons()[0]->accessibleName(), "Continue");
        EXPECT_NEAR(none->notesAreaHeight(), 60, 40) << "the one card with the empty text";
        EXPECT_TRUE(empty.grab().toImage().save(
            QString::fromStdString((artifacts() / (std::string("whats-new-after-update-empty-") + (dark ? "dark" : "light") + ".png")).string())));
    }
}

} // namespace
} // namespace vorn
