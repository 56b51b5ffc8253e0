// The search panel as a user drives it from the keyboard: its field's type size, the list that eases
// to keep the highlight in view with the kit's scroll indicator, and the highlight that eases from
// row to row; every motion ends and leaves nothing running. The animations run on the test's clock.

#include "AnimationClockTest.h"

#include "base/FakeScheduler.h"
#include "kit/ContentScale.h"
#include "kit/qt/KitAnimator.h"
#include "kit/qt/VornScrollIndicatorView.h"
#include "settings/search/qt/DuziInlineSearchField.h"
#include "settings/search/qt/DuziSidebarSearchField.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace search_panel_test {

void press(QWidget* widget, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
}

class SearchPanelMotionsTest : public test::AnimationClockTest {
protected:
    void SetUp() override
    {
        panel = new DuziSidebarSearchField({[](const DuziSettingsSearchItem&) {}, [](DuziSettingsPage) {}, {}}, scheduler);
        panel->resize(static_cast<int>(toPixels(540)), static_cast<int>(toPixels(420)));
        panel->show();
        test::runEventsFor(30);
    }
    void TearDown() override { delete panel; }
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
    EXPECT_TRUE(comesToRest(panel));
}

} // namespace search_panel_test
} // namespace vorn

namespace vorn {
namespace search_panel_test {

// The clear button as the keyboard and a screen reader meet it: there only while there is something
// to clear, named, the Tab stop after the field, and clearing gives the keyboard back to the field.
TEST_F(SearchPanelMotionsTest, TheClearButtonIsANamedTabStopAfterTheFieldThatEmptiesTheQuery)
{
    QWidget* clear = panel->clearButton();
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isVisible()) << "a clear button with nothing to clear";
    panel->field()->setText(QStringLiteral("ring"));
    Q_EMIT panel->field()->textEdited(panel->field()->text());
    ASSERT_TRUE(clear->isVisible());
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(clear);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_EQ(element->text(QAccessible::Name), "Clear");
    ASSERT_NE(element->actionInterface(), nullptr);
    EXPECT_EQ(element->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
    // Where it is painted, right of the field.
    EXPECT_GT(clear->geometry().left(), panel->field()->geometry().right());
    EXPECT_NE(clear->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(panel->field()->nextInFocusChain(), clear);

    // Through assistive technology.
    element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(panel->state().query().empty());
    EXPECT_TRUE(panel->field()->text().isEmpty());
    EXPECT_FALSE(clear->isVisible());

    // From the keyboard: Space on the focused button clears, and the keyboard lands in the field.
    QApplication::setActiveWindow(panel);
    panel->field()->setText(QStringLiteral("ring"));
    Q_EMIT panel->field()->textEdited(panel->field()->text());
    clear->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(clear->hasFocus());
    press(clear, Qt::Key_Space);
    EXPECT_TRUE(panel->state().query().empty());
    EXPECT_TRUE(panel->field()->hasFocus()) << "the keyboard fell out of the panel with the button";
}

} // namespace search_panel_test
} // namespace vorn
