// The see-through catcher behind a ring is one window kept from ring to ring: made and filled by the
// first panel (the launch's prewarm), lent to one ring at a time, hidden and deaf once that ring lets go.
#include "OneScreen.h"
#include "TestApplication.h"
#include "WidgetClick.h"
#include "duzi/panel/qt/DuziCatcherPanel.h"
#include "duzi/panel/qt/DuziQtPanelWindows.h"
#include "model/DuziConfiguration.h"
#include "platform/linux/QtScheduler.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <optional>
#include <utility>

#include <gtest/gtest.h>

#undef slots // Qt's keyword; a layer has a field of that name

using namespace vorn;

namespace {

DuziPanelContent emptyRingContent()
{
    DuziPanelContent content;
    content.duziSide = 200;
    return content;
}

struct KeptCatcherStage {
    KeptCatcherStage() { test::application(); }
    test::OneScreen screens{640, 480};
    test::PointerAtRest pointer{320, 240};
    DuziScreenSpace space{screens, pointer};
    QtScheduler scheduler;
    DuziQtPanelWindows windows{space, scheduler};
};

// The widget behind a catcher handle, seen as the window that shows when it is ordered in.
QWidget* shownWindow(DuziCatcherWindow& catcher, DuziPanelWindow& panel)
{
    catcher.orderBelow(&panel);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && dynamic_cast<DuziCatcherPanel*>(widget)) return widget;
    return nullptr;
}

} // namespace

TEST(DuziKeptCatcher, TheFirstPanelMakesAndFillsTheCatcherUnseen)
{
    KeptCatcherStage stage;
    if (!stage.windows.translucent()) GTEST_SKIP() << "the input-only catcher serves here";
    EXPECT_EQ(stage.windows.keptCatcher(), nullptr);
    auto panel = stage.windows.makePanel(emptyRingContent(), 0);
    const DuziCatcherPanel* kept = stage.windows.keptCatcher();
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->isVisible());
    EXPECT_EQ(kept->geometry(), QRect(0, 0, 640, 480));
    ASSERT_NE(kept->backingStore(), nullptr);
    EXPECT_EQ(kept->backingStore()->size(), QSize(640, 480));
    // A second panel keeps the same catcher.
    auto second = stage.windows.makePanel(emptyRingContent(), 0);
    EXPECT_EQ(stage.windows.keptCatcher(), kept);
}

TEST(DuziKeptCatcher, EachRingBorrowsTheKeptCatcherAndOnlyItsOwnClicksArrive)
{
    KeptCatcherStage stage;
    if (!stage.windows.translucent()) GTEST_SKIP() << "the input-only catcher serves here";
    auto panel = stage.windows.makePanel(emptyRingContent(), 0);
    QWidget* kept = const_cast<DuziCatcherPanel*>(stage.windows.keptCatcher());
    ASSERT_NE(kept, nullptr);
    int firstClicks = 0, secondClicks = 0, thirdClicks = 0;

    auto first = stage.windows.makeCatcher(0, [&] { ++firstClicks; });
    ASSERT_EQ(shownWindow(*first, *panel), kept);
    // A ring that opens while the first still holds the kept catcher (fading out) gets its own window.
    auto second = stage.windows.makeCatcher(0, [&] { ++secondClicks; });
    first->orderOut();
    QWidget* own = shownWindow(*second, *panel);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, kept);
    test::click(own);
    test::click(kept);
    QCoreApplication::processEvents();
    EXPECT_EQ(firstClicks, 1);
    EXPECT_EQ(secondClicks, 1);

    // Let go, the kept window hides and forgets the ring; the next ring borrows it with its own handler.
    kept->show();
    first.reset();
    second.reset();
    EXPECT_FALSE(kept->isVisible());
    test::click(kept);
    QCoreApplication::processEvents();
    EXPECT_EQ(firstClicks, 1);
    auto third = stage.windows.makeCatcher(0, [&] { ++thirdClicks; });
    ASSERT_EQ(shownWindow(*third, *panel), kept);
    test::click(kept);
    QCoreApplication::processEvents();
    EXPECT_EQ(firstClicks, 1);
    EXPECT_EQ(thirdClicks, 1);
    // A ring that removes its content before letting go leaves a deaf catcher too.
    third->removeContent();
    test::click(kept);
    QCoreApplication::processEvents();
    EXPECT_EQ(thirdClicks, 1);
}

namespace {

// How many pixels of the catcher's buffer differ from black at alpha 0.004 laid over a clear buffer of
// its format (what the eye cannot see but the pointer meets), and how many it has. Where the buffer is
// no image, nothing is known.
std::optional<std::pair<int, int>> pixelsOtherThanTheVeil(QWidget& window)
{
    QBackingStore* store = window.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return std::nullopt;
    const QImage& image = *static_cast<QImage*>(device);
    QImage veil(1, 1, image.format());
    veil.fill(Qt::transparent);
    {
        QPainter painter(&veil);
        painter.fillRect(veil.rect(), QColor::fromRgbF(0, 0, 0, 0.004f));
    }
    const QRgb expected = veil.pixel(0, 0);
    int other = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != expected) ++other;
    return std::pair{other, image.width() * image.height()};
}

} // namespace

TEST(DuziKeptCatcher, ItsBufferHoldsTheVeilEverywhereAtLaunchAndWhenShown)
{
    KeptCatcherStage stage;
    if (!stage.windows.translucent()) GTEST_SKIP() << "the input-only catcher serves here";
    auto panel = stage.windows.makePanel(emptyRingContent(), 0);
    QWidget* kept = const_cast<DuziCatcherPanel*>(stage.windows.keptCatcher());
    ASSERT_NE(kept, nullptr);
    const auto atLaunch = pixelsOtherThanTheVeil(*kept);
    if (!atLaunch) GTEST_SKIP() << "the platform's buffer is not an image";
    EXPECT_EQ(atLaunch->first, 0) << "of " << atLaunch->second;
    EXPECT_EQ(atLaunch->second, 640 * 480);

    auto catcher = stage.windows.makeCatcher(0, [] {});
    ASSERT_EQ(shownWindow(*catcher, *panel), kept);
    kept->repaint(); // a whole paint, as an expose asks for
    QCoreApplication::processEvents();
    const auto shown = pixelsOtherThanTheVeil(*kept);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->first, 0) << "of " << shown->second;

    // Painted over a clear picture with an alpha channel (as the display's buffer for a see-through
    // window is), every pixel is the veil: black at the least alpha that takes a click.
    QImage painted(kept->size(), QImage::Format_ARGB32_Premultiplied);
    painted.fill(Qt::transparent);
    kept->render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
    int other = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            if (painted.pixel(x, y) != qRgba(0, 0, 0, 1)) ++other;
    EXPECT_EQ(other, 0);
}
