// The page pills and the sub-tabs under the pointer: their faint hover capsule fades in and out over
// 0.12 s instead of jumping, the selected one keeps its solid look, and nothing runs once the fade
// has ended. The animations run on the test's clock.

#include "AnimationClockTest.h"

#include "kit/ContentScale.h"
#include "kit/DuziPromptCenter.h"
#include "kit/qt/KitAnimator.h"
#include "settings/general/qt/DuziNavPillView.h"
#include "settings/general/qt/VDTabBarView.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPalette>

#include <gtest/gtest.h>

namespace vorn {
namespace page_bar_hover_test {

void enter(QWidget* widget, QPointF at)
{
    QEnterEvent event(at, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void moveTo(QWidget* widget, QPointF contentPoint)
{
    const QPointF at(toPixels(contentPoint.x()), toPixels(contentPoint.y()));
    QMouseEvent event(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

using PageBarHoverTest = test::AnimationClockTest;

// The grey of a widget's picture at a point (pixels).
int greyAt(QWidget* widget, QPoint at)
{
    return qGray(widget->grab().toImage().pixel(at));
}

TEST_F(PageBarHoverTest, APagePillsHoverCapsuleFadesInAndOutOverItsTwelveHundredths)
{
    QWidget page; // a dark page, so the pill's light capsule shows
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::black);
    page.setPalette(palette);
    page.setAutoFillBackground(true);
    page.resize(300, 80);
    auto* pill = new DuziNavPillView(DuziSettingsPage::general, [] {}, &page);
    pill->move(10, 10);
    page.show();
    test::runEventsFor(30);
    const QPoint probe(pill->x() + 4, pill->y() + pill->height() / 2); // inside the capsule, clear of the title
    const int resting = greyAt(&page, probe);

    enter(pill, QPointF(4, 4));
    advance(0.06);
    const int halfway = greyAt(&page, probe);
    EXPECT_GT(pill->hoverAmount(), 0.3);
    EXPECT_LT(pill->hoverAmount(), 1.0);
    advance(0.07);
    EXPECT_DOUBLE_EQ(pill->hoverAmount(), 1.0);
    const int lit = greyAt(&page, probe);
    EXPECT_GT(lit, resting + 8);
    EXPECT_GT(halfway, resting);
    EXPECT_LT(halfway, lit);

    leave(pill);
    advance(0.06);
    EXPECT_GT(pill->hoverAmount(), 0.0);
    advance(0.07);
    EXPECT_EQ(greyAt(&page, probe), resting);
    EXPECT_TRUE(comesToRest(pill));
}

TEST_F(PageBarHoverTest, ASubTabsHoverCapsuleFadesFromTabToTabAndAwayWhenThePointerLeaves)
{
    DuziPromptCenter prompts([] { return Vec2{0, 0}; });
    int selection = 0;
    VDTabBarView bar({QStringLiteral("Shortcut"), QStringLiteral("Mouse"), QStringLiteral("Look")},
                     {[&] { return selection; }, [&](int value) { selection = value; }}, {}, prompts);
    bar.resize(bar.sizeHint());
    bar.show();
    test::runEventsFor(30);

    enter(&bar, QPointF(1, 1));
    moveTo(&bar, bar.tabRect(1).center());
    advance(0.06);
    EXPECT_GT(bar.tabHover(1), 0.3);
    EXPECT_LT(bar.tabHover(1), 1.0);
    advance(0.07);
    EXPECT_DOUBLE_EQ(bar.tabHover(1), 1.0);

    // To the next tab: one fades out while the other fades in.
    moveTo(&bar, bar.tabRect(2).center());
    advance(0.06);
    EXPECT_GT(bar.tabHover(1), 0.0);
    EXPECT_LT(bar.tabHover(1), 1.0);
    EXPECT_GT(bar.tabHover(2), 0.0);
    leave(&bar);
    advance(0.2);
    EXPECT_DOUBLE_EQ(bar.tabHover(1), 0.0);
    EXPECT_DOUBLE_EQ(bar.tabHover(2), 0.0);
    EXPECT_TRUE(comesToRest(&bar));
}

} // namespace page_bar_hover_test
} // namespace vorn
