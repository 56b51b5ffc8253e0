// The kit's painted controls as assistive technology and the keyboard meet them: what each says it is,
// that its actions change what it names, and that the keys reach and work every control.
#include "KitTestApplication.h"

#include "kit/DuziPromptCenter.h"
#include "kit/qt/DuziCountStepper.h"
#include "kit/qt/DuziPromptLayer.h"
#include "kit/qt/DuziRow.h"
#include "kit/qt/DuziSegmentedPicker.h"
#include "kit/qt/KitAccessible.h"
#include "kit/qt/VDButton.h"
#include "kit/qt/VDChip.h"
#include "kit/qt/VDFineTune.h"
#include "kit/qt/VDToggle.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorn {
namespace {

QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

void press(QWidget* widget, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

QString defaultAction(QAccessibleInterface* element)
{
    QAccessibleActionInterface* actions = element ? element->actionInterface() : nullptr;
    return actions && !actions->actionNames().isEmpty() ? actions->actionNames().first() : QString();
}

class KitAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureKitApplication(); }
};

TEST_F(KitAccessibilityTest, EveryControlSaysWhatItIsWhatItIsCalledAndHowToUseIt)
{
    QWidget page;
    bool on = false;
    int count = 3;
    int choice = 1;
    auto* button = new VDButton(VDButton::Style::pill, QStringLiteral("Reset"), &page);
    auto* iconOnly = new VDButton(VDButton::Style::round, QString(), &page);
    iconOnly->setSymbol(QStringLiteral("magnifyingglass"));
    iconOnly->setToolTip(QStringLiteral("Search settings"));
    auto* toggle = new VDToggle({[&] { return on; }, [&](bool v) { on = v; }});
    auto* row = new DuziRow(QStringLiteral("Sound effects"), QStringLiteral("Soft sounds."), toggle, &page);
    auto* chip = new VDChip(QStringLiteral("Ring"), &page);
    auto* stepper = new DuziCountStepper({[&] { return count; }, [&](int v) { count = v; }}, 1, 5, &page);
    stepper->setTitle(QStringLiteral("Buttons"));
    auto* picker = new DuziSegmentedPicker({[&] { return choice; }, [&](int v) { choice = v; }},
                                           {QStringLiteral("Auto"), QStringLiteral("Dark"), QStringLiteral("Light")}, &page);
    auto* fineTune = new VDFineTune(QStringLiteral("Fine-tune"), {}, [](QWidget* parent) { return new QWidget(parent); }, nullptr, &page);

    struct Case {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
        QString action;
        QString value;
    };
    const Case cases[] = {
        {button, QAccessible::Button, "Reset", QAccessibleActionInterface::pressAction(), {}},
        {iconOnly, QAccessible::Button, "Search settings", QAccessibleActionInterface::pressAction(), {}},
        // A switch the owner left unnamed takes its row's title.
        {toggle, QAccessible::CheckBox, "Sound effects", QAccessibleActionInterface::toggleAction(), "Off"},
        {chip, QAccessible::RadioButton, "Ring", QAccessibleActionInterface::pressAction(), {}},
        {stepper, QAccessible::SpinBox, "Buttons", QAccessibleActionInterface::increaseAction(), "3"},
        {fineTune, QAccessible::Button, "Fine-tune", QAccessibleActionInterface::pressAction(), "Closed"},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* element = accessible(c.widget);
        ASSERT_NE(element, nullptr) << c.name.toStdString();
        EXPECT_EQ(element->role(), c.role) << c.name.toStdString();
        EXPECT_EQ(element->text(QAccessible::Name), c.name);
        EXPECT_EQ(defaultAction(element), c.action) << c.name.toStdString();
        EXPECT_EQ(element->text(QAccessible::Value), c.value) << c.name.toStdString();
        EXPECT_TRUE(element->state().focusable) << c.name.toStdString();
        EXPECT_NE(c.widget->focusPolicy() & Qt::TabFocus, 0) << c.name.toStdString();
    }
    // The switch reads as its row: the title, then the caption.
    EXPECT_EQ(accessible(toggle)->text(QAccessible::Description), "Soft sounds.");
    EXPECT_EQ(row->accessibleName(), "") << "a search by name must find the control, not its row";
    // The picker's segments are radio buttons of their own, the chosen one checked.
    QAccessibleInterface* segments = accessible(picker);
    ASSERT_EQ(segments->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* segment = segments->child(i);
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->role(), QAccessible::RadioButton);
        EXPECT_EQ(segment->parent(), segments);
        EXPECT_EQ(segments->indexOfChild(segment), i);
        EXPECT_EQ(segment->state().checked, i == 1) << i;
        EXPECT_EQ(defaultAction(segment), QAccessibleActionInterface::pressAction());
    }
    EXPECT_EQ(segments->child(0)->text(QAccessible::Name), "Auto");
    // A disabled control offers nothing to do.
    button->setEnabled(false);
    EXPECT_TRUE(accessible(button)->state().disabled);
    EXPECT_TRUE(accessible(button)->actionInterface()->actionNames().isEmpty());
}

TEST_F(KitAccessibilityTest, ActionsThroughTheBusChangeTheSettingTheControlNames)
{
    bool on = false;
    VDToggle toggle({[&] { return on; }, [&](bool v) { on = v; }});
    accessible(&toggle)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(on);
    EXPECT_TRUE(accessible(&toggle)->state().checked);
    EXPECT_EQ(accessible(&toggle)->text(QAccessible::Value), "On");

    // A stepper steps within its range, takes a set value pulled into the range, and a locked one
    // ignores every adjustment.
    int count = 4;
    DuziCountStepper stepper({[&] { return count; }, [&](int v) { count = v; }}, 1, 5);
    QAccessibleInterface* spin = accessible(&stepper);
    struct Step {
        std::function<void()> act;
        int expected;
    };
    const Step steps[] = {
        {[&] { spin->actionInterface()->doAction(QAccessibleActionInterface::increaseAction()); }, 5},
        {[&] { spin->actionInterface()->doAction(QAccessibleActionInterface::increaseAction()); }, 5},
        {[&] { spin->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction()); }, 4},
        {[&] { spin->valueInterface()->setCurrentValue(99); }, 5},
        {[&] { spin->valueInterface()->setCurrentValue(-7); }, 1},
        {[&] { spin->valueInterface()->setCurrentValue(QStringLiteral("not a number")); }, 1},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(count, step.expected);
        EXPECT_EQ(spin->valueInterface()->currentValue().toInt(), step.expected);
    }
    EXPECT_EQ(spin->valueInterface()->minimumValue().toInt(), 1);
    EXPECT_EQ(spin->valueInterface()->maximumValue().toInt(), 5);
    stepper.setLocked(true);
    EXPECT_FALSE(spin->actionInterface()->actionNames().contains(QAccessibleActionInterface::increaseAction()));
    spin->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    spin->valueInterface()->setCurrentValue(3);
    EXPECT_EQ(count, 1);

    // A chip tells its owner; the owner decides, and the checked state follows the owner.
    VDChip chip(QStringLiteral("Ring"));
    int chosen = 0;
    chip.setOnSelect([&] {
        ++chosen;
        chip.setSelected(true);
    });
    accessible(&chip)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(accessible(&chip)->state().checked);

    // A picker's segment is chosen through its own element.
    int choice = 0;
    DuziSegmentedPicker picker({[&] { return choice; }, [&](int v) { choice = v; }}, {QStringLiteral("A"), QStringLiteral("B")});
    accessible(&picker)->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(choice, 1);
    EXPECT_TRUE(accessible(&picker)->child(1)->state().checked);
    EXPECT_FALSE(accessible(&picker)->child(0)->state().checked);

    // The fine-tune header opens and closes its group.
    VDFineTune group(QStringLiteral("Fine-tune"), {}, [](QWidget* parent) { return new QWidget(parent); }, nullptr);
    QAccessibleInterface* header = accessible(&group);
    header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(group.isOpen());
    EXPECT_EQ(header->text(QAccessible::Value), "Open");
    EXPECT_TRUE(header->state().expanded);
    header->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(header->text(QAccessible::Value), "Closed");
    EXPECT_TRUE(header->state().collapsed);
}

TEST_F(KitAccessibilityTest, SpaceAndReturnActAndArrowsMoveWithinPickersChipsAndSteppers)
{
    bool on = false;
    VDToggle toggle({[&] { return on; }, [&](bool v) { on = v; }});
    press(&toggle, Qt::Key_Space);
    EXPECT_TRUE(on);
    press(&toggle, Qt::Key_Return);
    EXPECT_FALSE(on);
    toggle.setEnabled(false);
    press(&toggle, Qt::Key_Space);
    EXPECT_FALSE(on) << "a disabled switch ignores the keyboard";

    int clicks = 0;
    VDButton button(VDButton::Style::pill, QStringLiteral("Reset"));
    button.setAction([&] { ++clicks; });
    press(&button, Qt::Key_Space);
    press(&button, Qt::Key_Enter);
    EXPECT_EQ(clicks, 2);

    int choice = 0;
    DuziSegmentedPicker picker({[&] { return choice; }, [&](int v) { choice = v; }},
                               {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    const std::vector<std::pair<int, int>> keys = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2}, {Qt::Key_Left, 1},
                                                   {Qt::Key_Up, 0},    {Qt::Key_Up, 0}};
    for (const auto& [key, expected] : keys) {
        press(&picker, key);
        EXPECT_EQ(choice, expected);
    }

    int count = 2;
    DuziCountStepper stepper({[&] { return count; }, [&](int v) { count = v; }}, 0, 3);
    for (const auto& [key, expected] : std::vector<std::pair<int, int>>{{Qt::Key_Up, 3}, {Qt::Key_Up, 3}, {Qt::Key_Down, 2}, {Qt::Key_Left, 1}, {Qt::Key_Right, 2}}) {
        press(&stepper, key);
        EXPECT_EQ(count, expected);
    }

    // Chips of one parent are a radio group: an arrow moves the focus to the neighbour and chooses it.
    QWidget window;
    std::vector<VDChip*> chips;
    std::string chosen;
    auto* layout = new QVBoxLayout(&window);
    for (const char* title : {"Ring", "Grid", "List"}) {
        auto* chip = new VDChip(QString::fromLatin1(title), &window);
        chip->setOnSelect([&chosen, title] { chosen = title; });
        layout->addWidget(chip);
        chips.push_back(chip);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    chips[0]->setFocus(Qt::TabFocusReason);
    press(chips[0], Qt::Key_Down);
    EXPECT_EQ(chosen, "Grid");
    EXPECT_TRUE(chips[1]->hasFocus());
    press(chips[1], Qt::Key_Right);
    EXPECT_EQ(chosen, "List");
    chosen.clear();
    press(chips[2], Qt::Key_Right);
    EXPECT_EQ(chosen, "") << "the last chip holds the keyboard";
    EXPECT_TRUE(chips[2]->hasFocus());
}

TEST_F(KitAccessibilityTest, TabReachesEveryControlInReadingOrderAndTheRingShowsOnlyForTheKeyboard)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    bool on = false;
    int count = 1;
    int choice = 0;
    auto* first = new VDButton(VDButton::Style::pill, QStringLiteral("First"));
    auto* toggle = new VDToggle({[&] { return on; }, [&](bool v) { on = v; }});
    auto* picker = new DuziSegmentedPicker({[&] { return choice; }, [&](int v) { choice = v; }}, {QStringLiteral("A"), QStringLiteral("B")});
    auto* stepper = new DuziCountStepper({[&] { return count; }, [&](int v) { count = v; }}, 0, 9);
    auto* chip = new VDChip(QStringLiteral("Chip"));
    const std::vector<QWidget*> order = {first, toggle, picker, stepper, chip};
    for (QWidget* control : order) layout->addWidget(control);
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(first->hasFocus());
    for (std::size_t i = 1; i < order.size(); ++i) {
        press(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "after " << i << " tabs";
    }
    press(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), stepper);

    // The ring is painted over the control while the keyboard is on it, and not after a click.
    toggle->setFocus(Qt::TabFocusReason);
    const QImage ringed = toggle->grab().toImage();
    first->setFocus(Qt::TabFocusReason);
    toggle->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(toggle->hasFocus());
    const QImage clicked = toggle->grab().toImage();
    first->setFocus(Qt::TabFocusReason);
    const QImage unfocused = toggle->grab().toImage();
    EXPECT_NE(ringed, unfocused);
    EXPECT_EQ(clicked, unfocused);
}

TEST_F(KitAccessibilityTest, AGlassMenuAndDialogAreReadAndWorkedFromTheKeyboardAndTheBus)
{
    QWidget content;
    content.resize(900, 700);
    auto* before = new VDButton(VDButton::Style::pill, QStringLiteral("Opener"), &content);
    DuziPromptCenter center([] { return Vec2{300, 200}; });
    auto* layer = new DuziPromptLayer(center, &content);
    content.show();
    QApplication::setActiveWindow(&content);
    before->setFocus(Qt::TabFocusReason);

    std::string ran;
    auto entry = [&ran](const char* title, bool enabled) {
        DuziGlassMenuItem item;
        item.title = title;
        item.enabled = enabled;
        item.run = [&ran, title] { ran = title; };
        return item;
    };
    center.showMenu({entry("Off", false), DuziGlassMenuItem::separator(), entry("Rename", true), entry("Delete", true)}, std::nullopt, false);
    QAccessibleInterface* menu = accessible(layer);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    ASSERT_EQ(menu->childCount(), 4);
    EXPECT_EQ(menu->child(1)->role(), QAccessible::Separator);
    EXPECT_EQ(menu->child(2)->role(), QAccessible::MenuItem);
    EXPECT_EQ(menu->child(2)->text(QAccessible::Name), "Rename");
    EXPECT_TRUE(menu->child(0)->state().disabled);
    EXPECT_TRUE(menu->child(0)->actionInterface()->actionNames().isEmpty());
    // Down skips the disabled row and the separator; Return chooses; the focus goes back.
    press(layer, Qt::Key_Down);
    EXPECT_EQ(layer->highlightedRow(), 2);
    press(layer, Qt::Key_Return);
    EXPECT_EQ(ran, "Rename");
    EXPECT_FALSE(center.menu().value());
    EXPECT_TRUE(before->hasFocus());

    // A dialog: its buttons are elements, and pressing one through the bus answers the dialog.
    std::string answer;
    DuziGlassDialog dialog;
    dialog.title = "Delete the ring?";
    dialog.confirmTitle = "Delete";
    dialog.cancelTitle = "Cancel";
    dialog.onConfirm = [&](const std::string&) { answer = "confirmed"; };
    dialog.onCancel = [&] { answer = "cancelled"; };
    center.present(dialog);
    EXPECT_EQ(menu->role(), QAccessible::Dialog);
    EXPECT_EQ(menu->text(QAccessible::Name), "Delete the ring?");
    ASSERT_GE(menu->childCount(), 2);
    EXPECT_EQ(menu->child(0)->text(QAccessible::Name), "Delete");
    EXPECT_EQ(menu->child(1)->text(QAccessible::Name), "Cancel");
    menu->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(answer, "cancelled");
    EXPECT_FALSE(center.dialog().value());
    EXPECT_EQ(menu->childCount(), 0);
}

} // namespace
} // namespace vorn
