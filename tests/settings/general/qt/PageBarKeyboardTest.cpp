// The page pills and the sub-tab bar from the keyboard: each is reached with Tab, the arrows walk
// the pills (or the tabs) without choosing, Space and Return choose, and the place the keyboard is on
// shows as a focus ring.

#include "kit/DuziPromptCenter.h"
#include "settings/general/qt/DuziNavPillView.h"
#include "settings/general/qt/VDTabBarView.h"

#include "TestApplication.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace vorn {
namespace page_bar_keyboard_test {

void press(QWidget* widget, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

void activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
}

// A window with a field before a row of pills, as the settings window's search field stands before
// its page bar; the pills are made out of order on purpose, since the row walks them as they show.
struct PillRow {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    std::vector<DuziNavPillView*> pills;
    std::optional<DuziSettingsPage> chosen;

    PillRow()
    {
        window.resize(600, 60);
        field->setGeometry(0, 0, 40, 20);
        const std::vector<DuziSettingsPage> pages = {DuziSettingsPage::general, DuziSettingsPage::general, DuziSettingsPage::general};
        const std::vector<int> xs = {300, 60, 180};
        for (std::size_t i = 0; i < pages.size(); ++i) {
            auto* pill = new DuziNavPillView(pages[i], [this, i] { chosenIndex = static_cast<int>(i); }, &window);
            pill->move(xs[i], 24);
            pills.push_back(pill);
        }
        activate(window);
    }
    int chosenIndex = -1;
    // The pills left to right.
    DuziNavPillView* shown(int place) const
    {
        static const int order[] = {1, 2, 0};
        return pills[static_cast<std::size_t>(order[place])];
    }
};

// Each suite may run in a process of its own, so the cases make the application themselves.
class PageBarKeyboard : public ::testing::Test {
protected:
    void SetUp() override { test::application(); }
};

TEST_F(PageBarKeyboard, PillsAreTabStopsTheArrowsWalkAndSpaceOrReturnChoose)
{
    PillRow row;
    for (DuziNavPillView* pill : row.pills) EXPECT_TRUE(pill->focusPolicy() & Qt::TabFocus);

    row.shown(0)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(row.shown(0)->hasFocus());
    press(row.shown(0), Qt::Key_Left); // nothing before the first: the focus stays
    EXPECT_TRUE(row.shown(0)->hasFocus());

    struct Step {
        int key;
        int focusedAfter; // place in the row
    };
    const std::vector<Step> walk = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1}};
    for (const Step& step : walk) {
        QWidget* from = QApplication::focusWidget();
        press(from, step.key);
        EXPECT_TRUE(row.shown(step.focusedAfter)->hasFocus()) << "after key " << step.key;
    }
    EXPECT_EQ(row.chosenIndex, -1) << "walking must not choose a page";

    for (const int key : {Qt::Key_Space, Qt::Key_Return}) {
        row.chosenIndex = -1;
        press(row.shown(1), key);
        EXPECT_EQ(row.chosenIndex, 2) << "key " << key; // the middle pill shown is the third made
    }
}

TEST_F(PageBarKeyboard, APillShowsAFocusRingOnlyWhileTheKeyboardIsOnIt)
{
    PillRow row;
    DuziNavPillView* pill = row.shown(0);
    row.field->setFocus(Qt::MouseFocusReason);
    const QImage resting = pill->grab().toImage();
    pill->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(pill->showsKeyboardFocus());
    const QImage ringed = pill->grab().toImage();
    EXPECT_NE(resting, ringed);
    row.field->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(pill->grab().toImage(), resting);
}

struct TabBarFixture {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    int selected = 1;
    DuziPromptCenter prompts{[] { return Vec2{0, 0}; }};
    VDTabBarView* bar;

    TabBarFixture()
    {
        window.resize(600, 80);
        field->setGeometry(0, 0, 40, 20);
        bar = new VDTabBarView({"Vorn", "Design", "Layout", "Apps"}, Binding<int>{[this] { return selected; }, [this](int tab) { selected = tab; }},
                               {}, prompts, &window);
        bar->move(0, 30);
        activate(window);
    }
};

TEST_F(PageBarKeyboard, TheSubTabBarIsOneTabStopWhoseArrowsWalkTheTabsAndSpaceOrReturnChoose)
{
    TabBarFixture f;
    EXPECT_TRUE(f.bar->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(f.bar->keyboardTab(), -1) << "no tab is the keyboard's while the bar lacks the focus";

    f.field->setFocus(Qt::TabFocusReason);
    press(f.field, Qt::Key_Tab);
    ASSERT_TRUE(f.bar->hasFocus());
    EXPECT_EQ(f.bar->keyboardTab(), 1) << "the keyboard arrives on the chosen tab";

    struct Step {
        int key;
        int tabAfter;
    };
    const std::vector<Step> walk = {{Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Right, 3}, {Qt::Key_Left, 2},
                                    {Qt::Key_Left, 1},  {Qt::Key_Left, 0},  {Qt::Key_Left, 0}};
    for (const Step& step : walk) {
        press(f.bar, step.key);
        EXPECT_EQ(f.bar->keyboardTab(), step.tabAfter) << "after key " << step.key;
        EXPECT_TRUE(f.bar->hasFocus()) << "the arrows stay inside the bar";
    }
    EXPECT_EQ(f.selected, 1) << "walking must not switch tabs";

    press(f.bar, Qt::Key_Space);
    EXPECT_EQ(f.selected, 0);
    press(f.bar, Qt::Key_Right);
    press(f.bar, Qt::Key_Right);
    press(f.bar, Qt::Key_Return);
    EXPECT_EQ(f.selected, 2);

    // The ring follows the keyboard's tab: another tab ringed is another picture.
    const QImage onTwo = f.bar->grab().toImage();
    press(f.bar, Qt::Key_Right);
    EXPECT_NE(f.bar->grab().toImage(), onTwo);

    f.field->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f.bar->keyboardTab(), -1);
}

} // namespace page_bar_keyboard_test
} // namespace vorn
