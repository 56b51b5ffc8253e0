#include "KitTestApplication.h"

#include "base/FakeScheduler.h"
#include "kit/ContentScale.h"
#include "kit/qt/VornEdgeFade.h"
#include "kit/qt/VornScrollIndicatorView.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// A page 1120 pixels (1000 content units) tall in a viewport 448 pixels (400) tall.
struct Page {
    QScrollArea area;
    QWidget* content = new QWidget;
    explicit Page(int contentHeight = 1120)
    {
        area.setFrameShape(QFrame::NoFrame);
        area.resize(300, 448);
        content->resize(300, contentHeight);
        area.setWidget(content);
        area.show();
        QApplication::processEvents();
    }
    void scrollTo(int pixels) { area.verticalScrollBar()->setValue(pixels); }
};

class VornScrollIndicatorViewTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureKitApplication(); }
};

TEST_F(VornScrollIndicatorViewTest, ShowsWhileTheContentMovesAndHidesAfterTheLastMovement)
{
    FakeScheduler clock;
    Page page;
    auto* indicator = new VornScrollIndicatorView(&page.area, clock);
    EXPECT_EQ(page.area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(indicator->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(indicator->indicator().visible()); // the first report never flashes

    page.scrollTo(112);
    EXPECT_TRUE(indicator->indicator().visible());
    clock.advance(0.6);
    page.scrollTo(224); // still moving: the hide starts over
    clock.advance(0.6);
    EXPECT_TRUE(indicator->indicator().visible());
    clock.advance(0.31);
    EXPECT_FALSE(indicator->indicator().visible());

    // Resizing changes the metrics without moving the offset: no flash.
    page.area.resize(300, 300);
    QApplication::processEvents();
    EXPECT_FALSE(indicator->indicator().visible());
    EXPECT_NEAR(indicator->indicator().metrics().viewport, toContent(300), 1e-9);
}

TEST_F(VornScrollIndicatorViewTest, TheThumbFollowsTheAreasGeometryInContentUnits)
{
    FakeScheduler clock;
    Page page;
    VornScrollIndicatorView indicator(&page.area, clock);
    // Viewport 400, content 1000: inset 20, track 360, thumb 144, at the top.
    ASSERT_TRUE(indicator.thumb());
    EXPECT_NEAR(indicator.thumb()->length, 144, 1e-6);
    EXPECT_NEAR(indicator.thumb()->y, 20, 1e-6);
    page.scrollTo(page.area.verticalScrollBar()->maximum());
    EXPECT_NEAR(indicator.thumb()->y, 20 + 360 - 144, 1e-6);
    // It covers the viewport, not the frame or the hidden bars.
    EXPECT_EQ(indicator.geometry(), page.area.viewport()->geometry());

    Page fits(448);
    VornScrollIndicatorView none(&fits.area, clock);
    EXPECT_FALSE(none.thumb());
}

TEST_F(VornScrollIndicatorViewTest, TheEdgeFadeMasksOnlyEdgesWithMoreBeyondThem)
{
    Page page;
    auto* fade = new VornEdgeFade(&page.area, 48, 48);
    struct Case {
        int scroll;
        EdgeFadeMore more;
    };
    const int end = page.area.verticalScrollBar()->maximum();
    const Case cases[] = {
        {0, {false, true}},  // at the top: only the bottom fades
        {1, {false, true}},  // moved by one content unit or less: still at the top
        {300, {true, true}}, // in the middle: both
        {end, {true, false}},
        {end - 1, {true, false}},
    };
    for (const Case& c : cases) {
        page.scrollTo(c.scroll);
        EXPECT_EQ(fade->more(), c.more) << c.scroll;
        EXPECT_TRUE(fade->masking()) << c.scroll;
    }
    // The stops sit 48 from each edge of the viewport, whatever the opacities are doing.
    const auto stops = fade->stopsNow();
    const double height = toContent(page.area.viewport()->height());
    EXPECT_NEAR(stops[1].location, 48 / height, 1e-9);
    EXPECT_NEAR(stops[2].location, 1 - 48 / height, 1e-9);
    // A fade never takes more than 45% of the height.
    VornEdgeFade deep(&page.area, 400, 400);
    EXPECT_NEAR(deep.stopsNow()[1].location, 0.45, 1e-9);

    Page fits(448);
    VornEdgeFade still(&fits.area, 48, 48);
    EXPECT_EQ(still.more(), (EdgeFadeMore{false, false}));
    EXPECT_FALSE(still.masking()); // nothing fades: no offscreen pass either
    // Nor an effect switched off: with one, Qt draws all inside from the window down.
    EXPECT_EQ(fits.area.viewport()->graphicsEffect(), nullptr);
}

// A widget that paints every pixel of its own and changes often (a live preview) lies on a page
// under the indicator and the fade: a change of a few of its pixels repaints it alone, never the
// page, the window beneath it or what lies over it.
TEST_F(VornScrollIndicatorViewTest, AWidgetChangingOnAPageRepaintsItselfAloneUnderTheIndicatorAndTheFade)
{
    struct Live final : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkCyan); }
    };
    struct Counted final : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    };
    struct Case {
        const char* what;
        bool indicator;
        bool fade;
    };
    const Case cases[] = {
        {"under the indicator", true, false},
        {"in a page with an edge fade where nothing fades", false, true},
        {"with both", true, true},
    };
    for (const Case& c : cases) {
        FakeScheduler clock;
        Page page(448);
        auto* ground = new QWidget(page.content);
        ground->setGeometry(page.content->rect());
        auto* live = new Live(ground);
        live->setAttribute(Qt::WA_OpaquePaintEvent);
        live->setGeometry(60, 100, 180, 180);
        live->setMask(QRegion(live->rect(), QRegion::Ellipse)); // its corners show what lies beneath
        ground->show();
        live->show();
        if (c.indicator) new VornScrollIndicatorView(&page.area, clock);
        if (c.fade) ASSERT_FALSE((new VornEdgeFade(&page.area, 48, 48))->masking()) << c.what;
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        Counted others;
        Counted own;
        page.area.installEventFilter(&others);
        for (QWidget* widget : page.area.findChildren<QWidget*>())
            if (widget != live) widget->installEventFilter(&others);
        live->installEventFilter(&own);
        for (int tick = 0; tick < 3; ++tick) {
            live->update(20, 20, 40, 40); // a corner outside the mask's circle among its pixels
            QApplication::processEvents();
        }
        EXPECT_EQ(own.paints, 3) << c.what;
        EXPECT_EQ(others.paints, 0) << c.what << ": the page and its overlays were painted again";
    }
}

} // namespace
} // namespace vorn
