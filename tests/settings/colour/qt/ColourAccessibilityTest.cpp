// The colour controls as a screen reader and the keyboard meet them: what each says it is, called and
// holds; that its actions change the colour it names; and that Tab goes through a colour popover in
// the order it reads, the copy button after the code it copies.

#include "TestApplication.h"

#include "base/HexColour.h"
#include "settings/colour/DuziHsb.h"
#include "settings/colour/qt/DuziColorSwatch.h"
#include "settings/colour/qt/DuziColourCode.h"
#include "settings/colour/qt/DuziColourPopover.h"
#include "settings/colour/qt/DuziHueBar.h"
#include "settings/colour/qt/DuziHueWheel.h"
#include "settings/colour/qt/DuziRoundSwatch.h"
#include "settings/colour/qt/DuziShadeStrip.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vorn {
namespace colour_accessibility_test {

QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

QStringList actionsOf(QAccessibleInterface* element)
{
    QAccessibleActionInterface* actions = element ? element->actionInterface() : nullptr;
    return actions ? actions->actionNames() : QStringList();
}

void act(QAccessibleInterface* element, const QString& action)
{
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->actionInterface(), nullptr) << element->text(QAccessible::Name).toStdString();
    element->actionInterface()->doAction(action);
}

void key(QWidget* widget, int code)
{
    QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, code, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

double hueDegrees(const Rgba& colour)
{
    return DuziHsb::of(colour).hue * 360;
}

TEST(ColourAccessibility, EachControlSaysWhatItIsItsNameAndItsValue)
{
    test::application();
    QWidget host;
    Rgba colour = DuziHsb{210.0 / 360, 0.6, 0.8}.colour();
    const Binding<Rgba> binding{[&] { return colour; }, [&](Rgba picked) { colour = picked; }};
    auto* wheel = new DuziHueWheel(binding, 168, 18, &host);
    auto* bar = new DuziHueBar(binding, 112, 12, &host);
    auto* strip = new DuziShadeStrip(binding, 168, 16, &host);
    int swatchPresses = 0;
    auto* round = new DuziRoundSwatch([&] { ++swatchPresses; }, &host);
    round->setAccessibleName("Light colour");
    round->setColour(colourFromHex("#3366CC"));
    auto* swatch = new DuziColorSwatch(colourFromHex("#AA2200"), [](Rgba) {}, &host);
    auto* code = new DuziColourCode(binding, &host);

    struct Case {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
        QString value;
        QString action; // the default one
    };
    const QString increase = QAccessibleActionInterface::increaseAction();
    const QString press = QAccessibleActionInterface::pressAction();
    const Case cases[] = {
        {wheel, QAccessible::Dial, "Colour wheel", "210 degrees, 60 percent saturation", increase},
        {bar, QAccessible::Slider, "Prism hue", "210 degrees", increase},
        {strip, QAccessible::Slider, "Shade", QString::fromStdString(std::to_string(std::lround((0.8 - 0.12) / 0.88 * 100)) + " percent"),
         increase},
        {round, QAccessible::Button, "Light colour", "#3366CC", press},
        {swatch, QAccessible::Button, "Custom colour", "#AA2200", press},
        {code->copyButton(), QAccessible::Button, "Copy colour code", {}, press},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* element = accessible(c.widget);
        ASSERT_NE(element, nullptr) << c.name.toStdString();
        EXPECT_EQ(element->role(), c.role) << c.name.toStdString();
        EXPECT_EQ(element->text(QAccessible::Name), c.name);
        EXPECT_EQ(element->text(QAccessible::Value), c.value) << c.name.toStdString();
        ASSERT_FALSE(actionsOf(element).isEmpty()) << c.name.toStdString();
        EXPECT_EQ(actionsOf(element).first(), c.action) << c.name.toStdString();
        EXPECT_NE(c.widget->focusPolicy() & Qt::TabFocus, 0) << c.name.toStdString() << " is no Tab stop";
    }
    // The code's field keeps the name a screen reader knows it by.
    EXPECT_EQ(accessible(code->field())->text(QAccessible::Name), "Colour code");
    // The adjustable ones tell their number too, for readers that show a position.
    ASSERT_NE(accessible(wheel)->valueInterface(), nullptr);
    EXPECT_NEAR(accessible(wheel)->valueInterface()->currentValue().toDouble(), 210, 0.5);
    EXPECT_EQ(accessible(wheel)->valueInterface()->maximumValue().toDouble(), 360);
    // The swatches say whether their popover is open.
    EXPECT_TRUE(accessible(round)->state().expandable);
    EXPECT_FALSE(accessible(round)->state().expanded);
    round->setOpen(true);
    EXPECT_TRUE(accessible(round)->state().expanded);
    act(accessible(round), press);
    EXPECT_EQ(swatchPresses, 1);
}

TEST(ColourAccessibility, ActionsAndKeysChangeTheColourTheyName)
{
    test::application();
    QWidget host;
    Rgba colour = DuziHsb{0.98, 0.5, 0.6}.colour();
    const Binding<Rgba> binding{[&] { return colour; }, [&](Rgba picked) { colour = picked; }};
    auto* wheel = new DuziHueWheel(binding, 168, 18, &host);
    auto* bar = new DuziHueBar(binding, 112, 12, &host);
    auto* strip = new DuziShadeStrip(binding, 168, 16, &host);
    const QString increase = QAccessibleActionInterface::increaseAction();
    const QString decrease = QAccessibleActionInterface::decreaseAction();

    // The wheel turns the hue round through red and keeps saturation and brightness.
    act(accessible(wheel), increase);
    EXPECT_NEAR(hueDegrees(colour), 7.2, 0.5);
    EXPECT_NEAR(DuziHsb::of(colour).saturation, 0.5, 0.01);
    EXPECT_NEAR(DuziHsb::of(colour).brightness, 0.6, 0.01);
    EXPECT_EQ(accessible(wheel)->text(QAccessible::Value), "7 degrees, 50 percent saturation");
    // Up gives more colour, Left turns the hue back.
    key(wheel, Qt::Key_Up);
    EXPECT_NEAR(DuziHsb::of(colour).saturation, 0.6, 0.01);
    key(wheel, Qt::Key_Left);
    EXPECT_NEAR(hueDegrees(colour), 352.8, 0.5);
    // A hue set from outside: any number lands on the circle; a grey gains the colour to show it.
    accessible(wheel)->valueInterface()->setCurrentValue(120.0);
    EXPECT_NEAR(hueDegrees(colour), 120, 0.5);
    colour = {0.5, 0.5, 0.5, 1};
    act(accessible(wheel), increase);
    EXPECT_GT(DuziHsb::of(colour).saturation, 0.05) << "a step on a grey changed nothing a person can see";

    // The prism bar wraps round; the strip moves brightness and holds at its floor.
    colour = DuziHsb{0.98, 0.84, 1}.colour();
    act(accessible(bar), increase);
    EXPECT_TRUE(accessible(bar)->text(QAccessible::Value).startsWith("7")) << accessible(bar)->text(QAccessible::Value).toStdString();
    colour = DuziHsb{0.3, 0.5, 0.2}.colour();
    act(accessible(strip), decrease);
    EXPECT_NEAR(DuziHsb::of(colour).brightness, 0.12, 0.005);
    act(accessible(strip), decrease);
    EXPECT_NEAR(DuziHsb::of(colour).brightness, 0.12, 0.005);
    EXPECT_EQ(accessible(strip)->text(QAccessible::Value), "0 percent");
    accessible(strip)->valueInterface()->setCurrentValue(100.0);
    EXPECT_NEAR(DuziHsb::of(colour).brightness, 1.0, 0.005);
    EXPECT_NEAR(DuziHsb::of(colour).hue, 0.3, 0.01) << "the strip changed the hue";
}

TEST(ColourAccessibility, PresetDotsAreButtonsTheKeyboardWalks)
{
    test::application();
    QWidget host;
    std::vector<std::string> chosen;
    auto* dots = new DuziPresetDots({{colourFromHex("#FF0000"), "Red", [&] { chosen.push_back("Red"); }},
                                     {colourFromHex("#00FF00"), "Green", [&] { chosen.push_back("Green"); }},
                                     {colourFromHex("#0000FF"), "Blue", [&] { chosen.push_back("Blue"); }}},
                                    &host);
    QAccessibleInterface* row = accessible(dots);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* dot = row->child(i);
        ASSERT_NE(dot, nullptr);
        EXPECT_EQ(dot->role(), QAccessible::Button);
        EXPECT_EQ(dot->text(QAccessible::Name), QStringList({"Red", "Green", "Blue"})[i]);
        EXPECT_EQ(actionsOf(dot).value(0), QAccessibleActionInterface::pressAction());
        EXPECT_FALSE(dot->rect().isEmpty());
    }
    act(row->child(2), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, std::vector<std::string>{"Blue"});
    // One Tab stop; the arrows walk the dots and stop at the ends; Space chooses the one it is on.
    EXPECT_NE(dots->focusPolicy() & Qt::TabFocus, 0);
    key(dots, Qt::Key_Right);
    key(dots, Qt::Key_Right);
    key(dots, Qt::Key_Right);
    EXPECT_EQ(dots->keyboardDot(), 2);
    key(dots, Qt::Key_Left);
    key(dots, Qt::Key_Space);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Blue", "Green"}));
}

TEST(ColourAccessibility, CopyButtonCopiesAndTabFollowsThePopoverFromTopToBottom)
{
    test::application();
    QWidget anchor;
    anchor.resize(40, 20);
    Rgba colour = colourFromHex("#336699");
    auto* popover = new DuziColourPopover({[&] { return colour; }, [&](Rgba value) { colour = value; }}, true, nullptr, &anchor);
    popover->adjustSize();
    popover->show(); // laid out as shown
    QAccessibleInterface* copy = accessible(popover->code()->copyButton());
    ASSERT_NE(copy, nullptr);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
    act(copy, QAccessibleActionInterface::pressAction());
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        EXPECT_EQ(clipboard->text(), "#336699");
    }
    EXPECT_EQ(copy->text(QAccessible::Description), "Copied");
    // The copy button sits over the end of the code's well, where it is painted.
    const QRect button = popover->code()->copyButton()->geometry();
    EXPECT_GT(button.left(), popover->code()->field()->geometry().right());
    EXPECT_LE(button.right(), popover->code()->width());

    std::vector<QString> order;
    for (QWidget* at = popover->nextInFocusChain(); at && at != popover; at = at->nextInFocusChain())
        if ((at->focusPolicy() & Qt::TabFocus) && popover->isAncestorOf(at))
            order.push_back(accessible(at) ? accessible(at)->text(QAccessible::Name) : at->objectName());
    EXPECT_EQ(order, (std::vector<QString>{"Colour wheel", "Shade", "Colour code", "Copy colour code"}));
    delete popover;
}

} // namespace colour_accessibility_test
} // namespace vorn
