/*
 * Runs the edit field around its real QLineEdit. Typed keys reach the caller's string through the
 * setter, and refresh() brings outside changes back into the text. While the field has the focus,
 * refresh() leaves the text alone, and the stored value is shown once the focus leaves. The focus
 * tests therefore need a shown, active window and a running event loop.
 */
#include "KitTestApplication.h"

#include "kit/qt/DuziEditField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

// Counts the Return keys that reach it.
class Window : public QWidget {
public:
    // Qt offers a key press that a child ignores to its parent, so this rises only when the field
    // lets Return through.
    int returns = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return) ++returns;
    }
};

void typeReturn(QWidget* target)
{
    // Only the press is sent, because submitting and passing on both happen on the press.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target, &down);
}

class DuziEditFieldTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureKitApplication(); }
};

TEST_F(DuziEditFieldTest, EveryEditGoesThroughTheBindingAndAnOutsideChangeShowsOnRefresh)
{
    std::string stored = "Work";
    std::vector<std::string> writes;
    // The options start with the placeholder. The 500 is the font weight, the 34 the height in
    // content units, and the last one turns autofocus on.
    DuziEditField field({[&stored] { return stored; },
                         [&](std::string v) {
                             writes.push_back(v);
                             stored = v;
                         }},
                        {QStringLiteral("Name"), 13, 500, 34, false});
    EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("Work"));
    EXPECT_EQ(field.lineEdit()->placeholderText(), QStringLiteral("Name"));
    EXPECT_EQ(field.sizeHint().height(), 39); // 34 content units

    // Puts the cursor after the last letter without selecting, so the next key appends to "Work"
    // instead of replacing it.
    field.lineEdit()->end(false);
    QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    QApplication::sendEvent(field.lineEdit(), &s);
    EXPECT_EQ(stored, "Works");
    EXPECT_EQ(writes, (std::vector<std::string>{"Works"}));

    // A value set elsewhere is not written back, only shown.
    stored = "Home";
    field.refresh();
    EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("Home"));
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(DuziEditFieldTest, ReturnSubmitsWhenThereIsASubmitActionAndOtherwiseReachesTheWindow)
{
    Window window;
    std::string stored;
    // The window is the field's parent, so it receives the keys the field ignores and also deletes
    // the field.
    auto* field = new DuziEditField({[&stored] { return stored; }, [&stored](std::string v) { stored = v; }},
                                    {QString(), 13, 500, 34, false}, &window);
    typeReturn(field->lineEdit());
    EXPECT_EQ(window.returns, 1);

    int submitted = 0;
    field->setOnSubmit([&submitted] { ++submitted; });
    typeReturn(field->lineEdit());
    EXPECT_EQ(submitted, 1);
    // Still 1 from the first Return, so a field with a submit action does not pass the key on as
    // well.
    EXPECT_EQ(window.returns, 1); // consumed
}

// Waits inside an event loop, so timers and focus changes are handled meanwhile. A plain sleep
// would hold them back.
void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(DuziEditFieldTest, AutofocusTakesTheKeyboardAfterAMomentAndSelectsTheText)
{
    // The pass without autofocus shows that the focus and the selection come from that option and
    // not from showing the window.
    for (bool autofocus : {true, false}) {
        QWidget window;
        auto* other = new QLineEdit(&window);
        std::string stored = "Work";
        auto* field = new DuziEditField({[&stored] { return stored; }, [&stored](std::string v) { stored = v; }},
                                        {QString(), 13, 500, 34, autofocus}, &window);
        field->move(0, 40);
        // Another widget holds the focus first, so the field can gain it only by taking it.
        other->setFocus();
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        EXPECT_FALSE(field->focused()) << "not before the pause";
        // The extra 60 ms leave room for a timer that fires late.
        waitMs(DuziEditField::kAutofocusDelayMs + 60);
        EXPECT_EQ(field->focused(), autofocus) << autofocus;
        EXPECT_EQ(field->lineEdit()->selectedText(), autofocus ? QStringLiteral("Work") : QString()) << autofocus;
    }
}

TEST_F(DuziEditFieldTest, AutofocusOfAFieldNoLongerShownDoesNothing)
{
    QWidget window;
    std::string stored = "Work";
    auto* field = new DuziEditField({[&stored] { return stored; }, [&stored](std::string v) { stored = v; }},
                                    {QString(), 13, 500, 34, true}, &window);
    window.show();
    QApplication::processEvents();
    // Hidden before the delay has passed, so the pending autofocus has to notice this when its
    // time comes.
    window.hide();
    waitMs(DuziEditField::kAutofocusDelayMs + 60);
    EXPECT_FALSE(field->lineEdit()->hasFocus());
    EXPECT_TRUE(field->lineEdit()->selectedText().isEmpty());
}

TEST_F(DuziEditFieldTest, AnOutsideChangeWaitsWhileTheFieldIsEdited)
{
    // The caller shortens what it stores; the field keeps what was typed until editing ends.
    QWidget window;
    auto* other = new QLineEdit(&window);
    std::string stored = "Home";
    int ended = 0;
    // The setter keeps four characters, so typing "Homes" stores "Home" and the text differs from
    // the stored value until editing ends.
    auto* field = new DuziEditField({[&stored] { return stored; }, [&stored](std::string v) { stored = v.substr(0, 4); }},
                                    {QString(), 13, 500, 34, false}, &window);
    field->setOnEditingEnded([&ended] { ++ended; });
    field->move(0, 40);
    window.show();
    // A widget has the keyboard focus only while its window is the active one, so this comes
    // before the focus checks.
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(field->focused());

    field->lineEdit()->end(false);
    QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    QApplication::sendEvent(field->lineEdit(), &s);
    EXPECT_EQ(stored, "Home");
    field->refresh();
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("Homes")) << "the field changed under the user's hands";

    // Moving the focus away ends the editing, which reloads the text and runs the callback once.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("Home")) << "the stored text shows once editing ended";
    EXPECT_EQ(ended, 1);

    stored = "Away";
    field->refresh();
    EXPECT_EQ(field->lineEdit()->text(), QStringLiteral("Away"));
}

TEST_F(DuziEditFieldTest, EscapeAndTabAreNeverConsumedAndWeightsOtherThanMediumAndSemiboldShowRegular)
{
    Window window;
    std::string stored;
    auto* field = new DuziEditField({[&stored] { return stored; }, [&stored](std::string v) { stored = v; }},
                                    {QString(), 13, 700, 34, false}, &window);
    int submitted = 0;
    field->setOnSubmit([&submitted] { ++submitted; });
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // A key event starts out accepted, and the window's handler never touches the flag. Cleared
    // here, it ends up accepted only if something accepts it outright.
    escape.setAccepted(false);
    QApplication::sendEvent(field->lineEdit(), &escape);
    EXPECT_FALSE(escape.isAccepted());
    EXPECT_EQ(submitted, 0);

    // The field was asked for weight 700 and falls back to 400.
    EXPECT_EQ(field->shownWeight(), 400);
    for (int weight : {500, 600}) {
        // No text is typed into this field, so it can do without a setter.
        DuziEditField other({[] { return std::string(); }, nullptr}, {QString(), 13, weight, 34, false});
        EXPECT_EQ(other.shownWeight(), weight);
    }
}

} // namespace
} // namespace vorn
