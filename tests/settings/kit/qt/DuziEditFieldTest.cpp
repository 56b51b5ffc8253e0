#include "KitTestApplication.h"

#include "settings/kit/qt/DuziEditField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

// Counts the Return keys that reach it.
class Window : public QWidget {
public:
    int returns = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return) ++returns;
    }
};

void typeReturn(QWidget* target)
{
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
    DuziEditField field({[&stored] { return stored; },
                         [&](std::string v) {
                             writes.push_back(v);
                             stored = v;
                         }},
                        {QStringLiteral("Name"), 13, 500, 34, false});
    EXPECT_EQ(field.lineEdit()->text(), QStringLiteral("Work"));
    EXPECT_EQ(field.lineEdit()->placeholderText(), QStringLiteral("Name"));
    EXPECT_EQ(field.sizeHint().height(), 39); // 34 content units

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
    auto* field = new DuziEditField({[&stored] { return stored; }, [&stored](std::string v) { stored = v; }},
                                    {QString(), 13, 500, 34, false}, &window);
    typeReturn(field->lineEdit());
    EXPECT_EQ(window.returns, 1);

    int submitted = 0;
    field->setOnSubmit([&submitted] { ++submitted; });
    typeReturn(field->lineEdit());
    EXPECT_EQ(submitted, 1);
    EXPECT_EQ(window.returns, 1); // consumed
}

TEST_F(DuziEditFieldTest, AutofocusTakesTheKeyboardWhenShown)
{
    for (bool autofocus : {true, false}) {
        QWidget window;
        auto* other = new QLineEdit(&window);
        std::string stored;
        auto* field = new DuziEditField({[&stored] { return stored; }, [&stored](std::string v) { stored = v; }},
                                        {QString(), 13, 500, 34, autofocus}, &window);
        field->move(0, 40);
        other->setFocus();
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        EXPECT_EQ(field->focused(), autofocus) << autofocus;
    }
}

} // namespace
} // namespace vorn
