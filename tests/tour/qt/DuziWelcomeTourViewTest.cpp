// The tour over an offscreen settings window with the real shell and General page: it appears on
// the first opening, Return walks it through the pages, the spotlight sits over the marked control
// with the card beside it, clicks reach the control only on the steps that allow it, and Escape ends
// it where the user started. Pictures under test-artifacts/tour.

#include "SettingsWindowFixture.h"

#include "model/DuziBrand.h"
#include "kit/ContentScale.h"
#include "kit/VornInterface.h"
#include "tour/qt/DuziWelcomeTourView.h"
#include "TestArtifacts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace vorn {
namespace {

using vorn::test::artifactFolder;

void key(QWidget* to, int which, bool press = true, bool repeat = false)
{
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, which, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(to, &event);
}

void click(QWidget* on, QPointF at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, on->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, on->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(on, &release);
}

struct TourWindow {
    // Outlives the window, whose controls report to it while they go.
    TourRegistry registry;
    test::SettingsWindowFixture f;
    bool reduceMotion = false;

    TourWindow()
    {
        DuziBrand::name = "Vorn";
        f.hosted.add(DuziHostedView::welcomeTour, [this](const DuziHostedContext& context) -> QWidget* {
            DuziSettingsView& view = context.view;
            DuziWelcomeTourHost host;
            host.settingsPage = [&view] { return view.page(); };
            host.setSettingsPage = [&view](DuziSettingsPage page) { view.setPage(page); };
            host.selectSubTab = [&view](DuziSettingsPage page, int tab) { view.storeSubTab(page, tab); };
            host.close = context.close;
            host.reduceMotion = [this] { return reduceMotion; };
            return new DuziWelcomeTourView({f.services.scheduler, registry, std::move(host), {}}, context.parent);
        });
    }
    DuziWelcomeTourView* tour() { return dynamic_cast<DuziWelcomeTourView*>(f.top().findChild<QWidget*>("vorn-welcome-tour")); }
    void run(double seconds)
    {
        for (double t = 0; t < seconds; t += 0.02) {
            f.services.scheduler.advance(0.02);
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    void next()
    {
        key(&f.top(), Qt::Key_Return);
        key(&f.top(), Qt::Key_Return, false);
        run(1.2);
    }
    void shoot(const std::string& name) { f.top().grab().toImage().save(QString::fromStdString((artifactFolder("tour") / (name + ".png")).string())); }
    // The rectangle of the marked control in the tour view's pixels.
    std::optional<QRectF> target(const TourTarget& which)
    {
        const auto frame = registry.frame(which);
        if (!frame) return std::nullopt;
        const QPoint origin = tour()->mapTo(&f.top(), QPoint(0, 0));
        return QRectF(toPixels(frame->rect.x) - origin.x(), toPixels(frame->rect.y) - origin.y(), toPixels(frame->rect.width),
                      toPixels(frame->rect.height));
    }
};

TEST(DuziWelcomeTourViewTest, FirstOpeningWalksThePagesWithTheSpotlightOverEachControl)
{
    TourWindow w;
    w.f.open();
    w.run(1);
    ASSERT_NE(w.tour(), nullptr) << "the first opening shows the tour";
    EXPECT_TRUE(w.f.services.defaults.flag(DuziSettingsView::kSeenIntroductionKey));
    EXPECT_EQ(w.tour()->tour().shownStep(), 0);
    // The first step explains no control: the card sits in the middle.
    const QRectF card = w.tour()->cardRect();
    EXPECT_NEAR(card.center().x(), w.tour()->width() / 2.0, 2);
    EXPECT_NEAR(card.center().y(), w.tour()->height() / 2.0, 2);
    w.shoot("tour-step-01-dark");

    // Steps 2 to 13 (index 1 to 12): the rings page's tabs, Keys and the Effects page.
    for (int i = 1; i <= 12; ++i) w.next();
    EXPECT_EQ(w.tour()->tour().shownStep(), 12);
    EXPECT_EQ(w.f.view().page(), DuziSettingsPage::motion);
    EXPECT_EQ(w.f.view().selectedSubTab(), 1);

    // Permissions: the spotlight over the permissions card, the card beside it, and the card's
    // controls usable through the hole.
    w.next();
    ASSERT_EQ(w.tour()->tour().shownStep(), 13);
    EXPECT_EQ(w.f.view().page(), DuziSettingsPage::general);
    const auto permissions = w.target(TourTarget::of(TourTarget::Kind::permissionsCard));
    ASSERT_TRUE(permissions) << "the General page marks its permissions card";
    const auto holes = w.tour()->holeRects();
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_NEAR(holes[0].center().x(), permissions->center().x(), 2);
    EXPECT_NEAR(holes[0].center().y(), permissions->center().y(), 2);
    // The login switch, inside the hole and clear of the card, takes the click itself.
    QWidget* toggle = test::findByName(&w.f.top(), "Open at login");
    ASSERT_NE(toggle, nullptr);
    const QPoint inside = toggle->mapTo(&w.f.top(), toggle->rect().center());
    ASSERT_FALSE(w.tour()->cardRect().contains(w.tour()->mapFrom(&w.f.top(), inside)));
    EXPECT_EQ(w.f.top().childAt(inside), toggle) << "a live step lets clicks through its hole";
    w.shoot("tour-step-14-permissions-dark");
    // What is drawn is not cut by the input region: the card's shadow falls softly into the hole.
    {
        QWidget* canvas = w.f.top().findChild<QWidget*>("vorn-welcome-tour-canvas");
        ASSERT_NE(canvas, nullptr);
        const QRectF card = w.tour()->cardRect();
        const QPoint below(static_cast<int>(card.center().x()), static_cast<int>(card.bottom()) + 6);
        ASSERT_TRUE(holes[0].contains(below)) << "the card sits over its control";
        const QPoint at = w.tour()->mapTo(&w.f.top(), below);
        const QColor withShadow = w.f.top().grab().toImage().pixelColor(at);
        canvas->hide();
        const QColor without = w.f.top().grab().toImage().pixelColor(at);
        canvas->show();
        EXPECT_LT(withShadow.lightness() + 4, without.lightness()) << "the shadow darkens the control under it";
    }

    // Open at login: a band over the one row of the same card.
    w.next();
    const auto login = w.target(TourTarget::of(TourTarget::Kind::loginRow));
    ASSERT_TRUE(login);
    EXPECT_LT(login->height(), permissions->height() / 2);

    // Behaviour: not live, so the hole swallows clicks like the veil.
    w.next();
    ASSERT_EQ(w.tour()->tour().shownStep(), 15);
    EXPECT_EQ(w.f.view().selectedSubTab(), 1);
    ASSERT_EQ(w.tour()->holeRects().size(), 2u) << "the card and the General pill";
    QWidget* appIcons = test::findByName(&w.f.top(), "App icons");
    ASSERT_NE(appIcons, nullptr);
    EXPECT_EQ(w.f.top().childAt(appIcons->mapTo(&w.f.top(), appIcons->rect().center())), w.tour());
    w.shoot("tour-step-16-behaviour-dark");

    // Escape ends the tour where the user started (the rings page).
    key(&w.f.top(), Qt::Key_Escape);
    w.run(0.5);
    EXPECT_EQ(w.tour(), nullptr);
    EXPECT_FALSE(w.f.view().showsWelcomeTour());
    EXPECT_EQ(w.f.view().page(), DuziSettingsPage::rings);
    EXPECT_TRUE(w.registry.frames().value().empty()) << "nothing reports once the tour is gone";
}

TEST(DuziWelcomeTourViewTest, BackIsDisabledFirstAndTheLastStepFinishesInLight)
{
    TourWindow w;
    w.f.services.interface.setScheme(VornScheme::light);
    w.f.open();
    w.run(1);
    ASSERT_NE(w.tour(), nullptr);
    DuziWelcomeTourView& view = *w.tour();
    click(&view, view.backButtonRect().center());
    w.run(1);
    EXPECT_EQ(view.tour().step(), 0);
    click(&view, view.nextButtonRect().center());
    w.run(1.2);
    EXPECT_EQ(view.tour().shownStep(), 1);
    w.shoot("tour-step-02-light");
    // Holding Return repeats nothing.
    key(&w.f.top(), Qt::Key_Return);
    for (int i = 0; i < 5; ++i) {
        key(&w.f.top(), Qt::Key_Return, true, /*repeat=*/true);
        w.run(0.3);
    }
    w.run(1.2);
    EXPECT_EQ(view.tour().shownStep(), 2);
    key(&w.f.top(), Qt::Key_Return, false);

    view.tour().goTo(18);
    w.run(1.2);
    w.shoot("tour-step-19-search-light");
    view.tour().goTo(21);
    w.run(1.2);
    ASSERT_TRUE(view.tour().isLast());
    EXPECT_TRUE(view.skipButtonRect().isEmpty());
    w.shoot("tour-step-22-light");
    // No Skip on the last step: Escape is not the tour's.
    key(&w.f.top(), Qt::Key_Escape);
    w.run(0.5);
    ASSERT_NE(w.tour(), nullptr);
    click(w.tour(), w.tour()->nextButtonRect().center());
    w.run(0.5);
    EXPECT_EQ(w.tour(), nullptr) << "Get Started ends the tour";
}

// Two neighbouring steps whose texts need different card heights; -1 when none do.
int stepBeforeAHeightChange(DuziWelcomeTourView& view)
{
    const auto& steps = view.tour().steps();
    for (int i = 1; i + 1 < static_cast<int>(steps.size()); ++i) {
        const double here = TourCardPainter::measure(TourCardModel::of(steps, i, i), &view).size.height();
        const double there = TourCardPainter::measure(TourCardModel::of(steps, i + 1, i + 1), &view).size.height();
        if (std::abs(here - there) > 4) return i;
    }
    return -1;
}

TEST(DuziWelcomeTourViewTest, TextCrossFadesAndTheBoxSpringsToTheNextStepsHeight)
{
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "full motion");
        TourWindow w;
        w.reduceMotion = reduceMotion;
        w.f.open();
        w.run(1);
        ASSERT_NE(w.tour(), nullptr);
        DuziWelcomeTourView& view = *w.tour();
        const int from = stepBeforeAHeightChange(view);
        ASSERT_GE(from, 1) << "some step's text is taller than its neighbour's";
        view.tour().goTo(from);
        w.run(1.2);
        ASSERT_EQ(view.tour().shownStep(), from);
        const double before = view.shownBoxHeight();
        EXPECT_FALSE(view.textTransition().running);

        // Next, on the test clock: find the moment the new step shows, then look a little after it.
        for (int waited = 0; view.tour().shownStep() == from && waited < 200; ++waited) {
            if (waited == 0) view.tour().press(+1);
            w.f.services.scheduler.advance(0.005);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(view.tour().shownStep(), from + 1);
        const double after = view.cardRect().height();
        w.f.services.scheduler.advance(0.04);
        QCoreApplication::processEvents();
        const TourTextTransition text = view.textTransition();
        const double midway = view.shownBoxHeight();
        if (reduceMotion) {
            EXPECT_FALSE(text.running) << "the text changes at once";
            EXPECT_NEAR(midway, after, 0.5) << "the box jumps";
        } else {
            ASSERT_TRUE(text.running);
            EXPECT_GT(text.arriving.opacity, 0);
            EXPECT_LT(text.arriving.opacity, 1);
            EXPECT_GT(text.leaving.opacity, 0);
            EXPECT_GT(text.arriving.shift, 0) << "Next brings the text in from the right";
            EXPECT_GT(std::abs(midway - before), 0.5) << "the box has left its old height";
            EXPECT_GT(std::abs(midway - after), 0.5) << "and not yet reached the new one";
            EXPECT_LT(std::min(before, after), midway);
            EXPECT_LT(midway, std::max(before, after));
            w.shoot("tour-card-crossfade-dark");
        }
        w.run(1);
        EXPECT_FALSE(view.textTransition().running);
        EXPECT_NEAR(view.shownBoxHeight(), after, 0.5);

        // Back: the text comes in from the left.
        view.tour().press(-1);
        for (int waited = 0; view.tour().shownStep() != from && waited < 200; ++waited) {
            w.f.services.scheduler.advance(0.005);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(view.tour().shownStep(), from);
        if (!reduceMotion) EXPECT_LT(view.textTransition().arriving.shift, 0);
        w.run(1);
        EXPECT_NEAR(view.shownBoxHeight(), before, 0.5);
    }
}

} // namespace
} // namespace vorn
