// The message strip: placement under the top panel, one strip at a time with its own timer, sticky
// messages, and a window that takes no input.

#include <gtest/gtest.h>

#include "app/qt/DuziHUD.h"
#include "app/DuziHUDPlacement.h"
#include "base/FakeScheduler.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QWidget>

namespace vorn {
namespace {

// Windows need a QApplication; another test of this program may have made a plain core application.
bool ensureApplication()
{
    // Static because QApplication keeps references to argc and argv for as long as it lives, which
    // is beyond this call.
    static int argc = 1;
    static char name[] = "tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    // Null when the existing application is a plain core one; the window tests then skip.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

DuziHUD::Content text(const char* message)
{
    // The label is a child of the strip and so dies with it. The lambda keeps only the pointer, so
    // the text must outlive it, as the literals here do.
    return [message](QWidget* strip) -> QWidget* {
        auto* label = new QLabel(QString::fromUtf8(message), strip);
        label->setObjectName(QStringLiteral("message"));
        return label;
    };
}

TEST(DuziHUDPlacement, CentredAndTwelvePointsUnderTheVisibleTop)
{
    // x is (1440 - 428) / 2 = 506, and y is the visible top 25 plus 12 = 37.
    const auto frame = DuziHUDPlacement::frame({0, 0, 1440, 900}, {0, 25, 1440, 875});
    EXPECT_EQ(frame, (DuziHUDRect{506, 37, 428, 36}));
    // A screen to the right keeps its own origin: 1440 + (1920 - 428) / 2 = 2186.
    const auto second = DuziHUDPlacement::frame({1440, 0, 1920, 1080}, {1440, 0, 1920, 1080});
    EXPECT_EQ(second, (DuziHUDRect{1440 + 960 - 214, 12, 428, 36}));
}

TEST(DuziHUD, OneStripShowingTheLatestMessageUntilItsOwnTimeIsUp)
{
    if (!ensureApplication()) GTEST_SKIP() << "a core application without windows runs already";
    // Time passes only through advance(), so the tests need no real waiting.
    FakeScheduler scheduler;
    DuziHUD hud(scheduler);
    ASSERT_TRUE(hud.show(2.5, false, text("First failure")));
    scheduler.advance(1.0);
    // Shown at 1.0 s, so it is due at 3.5 s; the first message's time would have ended at 2.5 s.
    ASSERT_TRUE(hud.show(2.5, false, text("Second failure")));
    ASSERT_TRUE(hud.panel());
    EXPECT_EQ(hud.panel()->findChild<QLabel*>(QStringLiteral("message"))->text(), QStringLiteral("Second failure"));
    EXPECT_TRUE(hud.panel()->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(hud.panel()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(hud.panel()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(hud.panel()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(hud.panel()->findChildren<QLabel*>().size(), 1) << "the first message went with its strip";
    EXPECT_EQ(hud.panel()->size(), QSize(428, 36));
    scheduler.advance(2.0); // 3 s after the first, 2 s after the second
    EXPECT_TRUE(hud.panel());
    // Now 3.5 s, exactly 2.5 s after the second message.
    scheduler.advance(0.5);
    EXPECT_FALSE(hud.panel());
    EXPECT_FALSE(hud.hasPendingDismissal());
}

TEST(DuziHUD, TheStripIsAnOpaqueNearBlackPillWithAFaintEdge)
{
    if (!ensureApplication()) GTEST_SKIP() << "a core application without windows runs already";
    FakeScheduler scheduler;
    DuziHUD hud(scheduler);
    // Content that adds no widget still gives a strip, and leaves nothing over the points sampled
    // below.
    ASSERT_TRUE(hud.show(2.5, false, [](QWidget*) -> QWidget* { return nullptr; }));
    QWidget* plate = hud.panel()->findChild<QWidget*>(QStringLiteral("plate"));
    ASSERT_NE(plate, nullptr);
    QImage picture(plate->size(), QImage::Format_ARGB32);
    // Pixels the plate does not paint keep alpha 0, which the corner check relies on.
    picture.fill(Qt::transparent);
    plate->render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    const QColor middle = picture.pixelColor(200, 18);
    EXPECT_EQ(middle.alpha(), 255);
    EXPECT_NEAR(middle.red(), 23, 1);
    // With the arc's centre at (18, 18), this pixel lies about 23 away, outside the radius.
    EXPECT_EQ(picture.pixelColor(1, 1).alpha(), 0) << "the corners are round (radius 18)";
    const QColor edge = picture.pixelColor(200, 0);
    EXPECT_GT(edge.red(), middle.red()) << "a lighter edge";
    EXPECT_LT(edge.red(), 80);
}

TEST(DuziHUD, AStickyMessageStaysUntilDismissed)
{
    if (!ensureApplication()) GTEST_SKIP() << "a core application without windows runs already";
    FakeScheduler scheduler;
    DuziHUD hud(scheduler);
    ASSERT_TRUE(hud.show(2.5, true, text("Stays")));
    // The sticky flag outweighs the 2.5 s: no timer is set at all.
    EXPECT_FALSE(hud.hasPendingDismissal());
    scheduler.advance(60);
    EXPECT_TRUE(hud.panel());
    hud.dismiss();
    EXPECT_FALSE(hud.panel());
}

} // namespace
} // namespace vorn
