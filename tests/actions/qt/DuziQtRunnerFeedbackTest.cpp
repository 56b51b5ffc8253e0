// A failed action's message in the program's one strip: placed under the top of the main screen's
// visible area, replaced by the next failure (never a second window), gone when its time is up.
#include "actions/qt/DuziQtRunnerFeedback.h"
#include "app/DuziHUDPlacement.h"
#include "base/FakeScheduler.h"
#include "TestApplication.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <gtest/gtest.h>

namespace vorn {
namespace {

int shownStrips()
{
    int strips = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->findChild<QWidget*>(QStringLiteral("plate"))) ++strips;
    return strips;
}

TEST(DuziQtRunnerFeedback, AFailureShowsInTheOneStripWhichTheNextReplaces)
{
    test::application();
    FakeScheduler scheduler;
    DuziQtRunnerFeedback feedback(scheduler, [] { return true; }, [] {});
    feedback.showFailure("The shortcut \u201CBackup\u201D failed", 2.5);
    ASSERT_NE(feedback.strip(), nullptr);
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect full = screen->geometry();
    const QRect visible = screen->availableGeometry();
    const DuziHUDRect frame = DuziHUDPlacement::frame(
        {double(full.x()), double(full.y()), double(full.width()), double(full.height())},
        {double(visible.x()), double(visible.y()), double(visible.width()), double(visible.height())});
    EXPECT_EQ(feedback.strip()->geometry(), QRect(int(frame.x), int(frame.y), int(frame.width), int(frame.height)));
    EXPECT_TRUE(feedback.anyOwnPanelVisible());

    scheduler.advance(2.0);
    feedback.showFailure("Could not open Mail", 2.5);
    EXPECT_EQ(shownStrips(), 1);
    const auto* message = feedback.strip()->findChild<QLabel*>(QStringLiteral("message"));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->accessibleName(), QStringLiteral("Could not open Mail"));
    EXPECT_FALSE(message->pixmap().isNull());

    scheduler.advance(2.0); // the first one's time is up, not the second's
    EXPECT_NE(feedback.strip(), nullptr);
    scheduler.advance(0.5);
    EXPECT_EQ(feedback.strip(), nullptr);
    EXPECT_EQ(shownStrips(), 0);
}

} // namespace
} // namespace vorn
