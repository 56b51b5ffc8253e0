// How the tray card and the help sheets move and shade: a chosen look segment's thumb slides there on
// its spring while a look changed elsewhere moves it at once, the show row's arrow turns over 0.2 s,
// and a help sheet's shadow falls on what holds it. The animations run on the test's clock.

#include "menubar/qt/DuziChangelogSheet.h"
#include "menubar/qt/DuziStatusMenuView.h"

#include "base/FakeScheduler.h"
#include "kit/VornInterface.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/KitShadowCaster.h"
#include "platform/fake/MemoryDefaults.h"
#include "AnimationClockTest.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

namespace vorn {
namespace tray_card_motions_test {

using Row = DuziStatusMenuModel::Row;

struct NoPanel : DuziStatusMenuHost {
    void openPanel() override {}
    void closePanel() override {}
};

class TrayCardMotionsTest : public test::AnimationClockTest {
protected:
    void SetUp() override
    {
        menu.perform = [](DuziStatusMenu::Command) {};
        view = new DuziStatusMenuView({menu, interface, [](std::function<void(DuziAppearance&)>) {}, QString()}, &window);
        window.environmentValues().dark = true;
        window.resize(view->sizeHint());
        view->resize(view->sizeHint());
        window.show();
        test::runEventsFor(30);
    }
    void click(QPointF point)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, point, view->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(view, &release);
    }
    FakeScheduler scheduler;
    NoPanel panel;
    DuziStatusMenu menu{scheduler, panel};
    MemoryDefaults defaults;
    VornInterface interface{defaults};
    KitWidget window;
    DuziStatusMenuView* view = nullptr;
};

TEST_F(TrayCardMotionsTest, AChosenSegmentsThumbSlidesThereWhileALookChangedElsewhereMovesItAtOnce)
{
    // The rings' palette starts unknown to the card: no thumb; the first choice puts it in place.
    menu.model.look.duziScheme.set(std::nullopt);
    EXPECT_FALSE(view->thumbPosition(1, 0));
    click(view->segmentRect(1, 0, 0)->center());
    EXPECT_DOUBLE_EQ(*view->thumbPosition(1, 0), 0.0);

    click(view->segmentRect(1, 0, 2)->center());
    EXPECT_DOUBLE_EQ(*view->thumbPosition(1, 0), 0.0); // it leaves from where it stood
    advance(0.06);
    const double sliding = *view->thumbPosition(1, 0);
    EXPECT_GT(sliding, 0.3);
    EXPECT_LT(sliding, 2.0);
    advance(0.6);
    EXPECT_NEAR(*view->thumbPosition(1, 0), 2.0, 1e-3);

    // The window's scheme set from the settings window: the App thumb stands on it at once.
    interface.setScheme(VornScheme::light);
    EXPECT_DOUBLE_EQ(*view->thumbPosition(0, 0), 2.0);
    EXPECT_TRUE(comesToRest(view));
}

TEST_F(TrayCardMotionsTest, TheShowRowsArrowTurnsActiveAndBackOverAFifthOfASecond)
{
    const QRectF show = *view->rowRect(Row::show);
    const QPoint arrowCentre(static_cast<int>(show.right() - 10 - 8 - 13), static_cast<int>(show.center().y()));
    const QImage resting = view->grab().toImage();
    menu.model.setHighlight(Row::show, false);
    advance(0.1);
    const double turning = view->arrowActive();
    EXPECT_GT(turning, 0.4);
    EXPECT_LT(turning, 1.0);
    advance(0.11);
    EXPECT_DOUBLE_EQ(view->arrowActive(), 1.0);
    const QImage active = view->grab().toImage();
    // The arrow has moved within its disc: the picture around it changed.
    const QRect disc(arrowCentre - QPoint(10, 10), QSize(20, 20));
    EXPECT_NE(resting.copy(disc), active.copy(disc));

    menu.model.setHighlight(std::nullopt, false);
    advance(0.1);
    EXPECT_GT(view->arrowActive(), 0.0);
    EXPECT_LT(view->arrowActive(), 0.6);
    advance(0.11);
    EXPECT_DOUBLE_EQ(view->arrowActive(), 0.0);
    EXPECT_EQ(view->grab().toImage().copy(disc), resting.copy(disc));
    EXPECT_TRUE(comesToRest(view));
}

// A flat grey page that lets its sheets cast their shadows on it, as the settings window's sheet layer
// does.
class ShadowedPage : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        painter.setRenderHint(QPainter::Antialiasing);
        paintCastShadows(painter, *this);
    }
};

TEST_F(TrayCardMotionsTest, AHelpSheetCastsItsShadowBelowItDeeperInTheDarkScheme)
{
    auto shadowBelow = [](bool dark) {
        ShadowedPage page;
        page.resize(700, 700);
        KitWidget scheme(&page);
        scheme.environmentValues().dark = dark;
        scheme.setGeometry(page.rect());
        auto* sheet = new DuziChangelogSheet({}, [] {}, nullptr, &scheme);
        sheet->setGeometry(60, 40, DuziPopoutFrame::side, DuziPopoutFrame::side);
        const QImage picture = page.grab().toImage();
        const int below = qGray(picture.pixel(350, 40 + DuziPopoutFrame::side + 12));
        const int above = qGray(picture.pixel(350, 40 - 12));
        const int far = qGray(picture.pixel(2, 2));
        EXPECT_EQ(far, 128);
        EXPECT_LT(below, above); // it falls 14 down
        return 128 - below;
    };
    const int dark = shadowBelow(true);
    const int light = shadowBelow(false);
    EXPECT_GT(light, 5);
    EXPECT_GT(dark, light);
}

} // namespace tray_card_motions_test
} // namespace vorn
