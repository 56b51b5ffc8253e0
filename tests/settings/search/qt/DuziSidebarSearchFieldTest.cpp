// The search panel as a user drives it from the keyboard: its field's type size, the list that eases
// to keep the highlight in view with the kit's scroll indicator, and the highlight that eases from
// row to row; every motion ends and leaves nothing running. The animations run on the test's clock.

#include "TestApplication.h"

#include "base/FakeScheduler.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/VornScrollIndicatorView.h"
#include "settings/search/qt/DuziInlineSearchField.h"
#include "settings/search/qt/DuziSidebarSearchField.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace search_panel_test {

void runEvents(int milliseconds = 30)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QApplication::processEvents();
        QThread::msleep(3);
    }
}

void press(QWidget* widget, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
}

class SearchPanelMotionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::application();
        KitAnimator::setClock([this] { return now; });
        panel = new DuziSidebarSearchField({[](const DuziSettingsSearchItem&) {}, [](DuziSettingsPage) {}, {}}, scheduler);
        panel->resize(static_cast<int>(toPixels(540)), static_cast<int>(toPixels(420)));
        panel->show();
        runEvents();
    }
    void TearDown() override
    {
        delete panel;
        KitAnimator::setClock({});
    }
    void advance(double seconds)
    {
        now += seconds;
        runEvents();
    }
    // Types a query that finds more rows than the list shows at once.
    void typeBroadQuery()
    {
        for (const char* query : {"ring", "a", "e"}) {
            panel->field()->setText(QString::fromLatin1(query));
            Q_EMIT panel->field()->textEdited(panel->field()->text());
            if (panel->state().shownItems().size() >= 8) return;
        }
        FAIL() << "no query found enough settings to scroll";
    }
    double now = 20;
    FakeScheduler scheduler;
    DuziSidebarSearchField* panel = nullptr;
};

TEST_F(SearchPanelMotionsTest, TheFieldsTypeIsSeventeenContentPointsAsShownOnScreen)
{
    EXPECT_EQ(panel->field()->font().pixelSize(), static_cast<int>(std::lround(toPixels(DuziSidebarSearchField::kFieldFontSize))));
}

TEST_F(SearchPanelMotionsTest, ArrowKeysEaseTheListAndTheHighlightAndTheIndicatorShowsWhileItMoves)
{
    typeBroadQuery();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_DOUBLE_EQ(panel->highlightOf(0), 1.0); // a fresh list is lit where its selection is
    EXPECT_FALSE(panel->scrollIndicator()->indicator().visible());

    // One step: the highlight eases from the first row to the second.
    press(panel->field(), Qt::Key_Down);
    advance(0.06);
    EXPECT_GT(panel->highlightOf(1), 0.3);
    EXPECT_LT(panel->highlightOf(1), 1.0);
    EXPECT_GT(panel->highlightOf(0), 0.0);
    advance(0.07);
    EXPECT_DOUBLE_EQ(panel->highlightOf(1), 1.0);
    EXPECT_DOUBLE_EQ(panel->highlightOf(0), 0.0);

    // Down until the highlight leaves the list's view: the list eases after it.
    double before = panel->listScroll();
    while (panel->listScrollTarget() == before && panel->state().selection() < 11) press(panel->field(), Qt::Key_Down);
    const double target = panel->listScrollTarget();
    ASSERT_GT(target, before);
    EXPECT_DOUBLE_EQ(panel->listScroll(), before); // nothing jumps
    advance(0.05);
    EXPECT_GT(panel->listScroll(), before);
    EXPECT_LT(panel->listScroll(), target);
    EXPECT_TRUE(panel->scrollIndicator()->indicator().visible());
    advance(0.08);
    EXPECT_DOUBLE_EQ(panel->listScroll(), target);
    // The selected row now lies inside the list.
    const QRectF row = panel->rowRect(panel->state().selection());
    EXPECT_LE(row.bottom(), DuziSidebarSearchField::kSearchRowHeight + 0.5 + DuziSidebarSearchField::kListMaxHeight + 0.01);

    // The indicator hides after the list has stood still; then nothing runs.
    scheduler.advance(1.0);
    EXPECT_FALSE(panel->scrollIndicator()->indicator().visible());
    now += 1;
    QElapsedTimer waited;
    waited.start();
    auto running = [&] {
        for (QObject* child : panel->children())
            if (auto* animator = dynamic_cast<KitAnimator*>(child); animator && animator->running()) return true;
        return false;
    };
    while (running() && waited.elapsed() < 1000) runEvents(5);
    EXPECT_FALSE(running());
}

} // namespace search_panel_test
} // namespace vorn
