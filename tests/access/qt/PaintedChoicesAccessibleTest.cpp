// Painted controls of the settings pages that act on a click, as a screen reader reads them: the App
// rings page's disclosure rows (expandable buttons whose press opens or closes the group), the ring
// menu of the opening headers (a menu button whose press opens the menu of rings), "Show the ring",
// the buttons painted inside the preview's pills, and the generated icon sheet's tiles and chips (the
// items of a list, each pressed as a click picks it). Press through the accessibility interface, and
// Space on the focused control, each do what a click does.
#include "access/qt/VornAccessibility.h"
#include "icons/qt/DuziGeneratedIconSheetView.h"
#include "kit/DuziPromptCenter.h"
#include "settings/apprings/qt/DuziDisclosureRowView.h"
#include "settings/opening/qt/DuziGroupMenu.h"
#include "settings/preview/qt/DuziPreviewPill.h"
#include "settings/root/qt/DuziShowRingButton.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vorn {
namespace {

QAccessibleActionInterface* actionsOf(QAccessibleInterface* element)
{
    return element ? element->actionInterface() : nullptr;
}

TEST(PaintedChoicesAccessible, RowsAndMenusSayWhatTheyAreAndTheirPressDoesWhatAClickDoes)
{
    installVornAccessibility();
    struct Case {
        const char* what;
        std::function<QWidget*(QWidget* page, int& acted)> make;
        QAccessible::Role role;
        QString name;
        std::optional<bool> expanded; // none: not expandable
    };
    DuziPromptCenter prompts;
    DuziGroup work;
    work.id = Uuid::random();
    work.name = "Work";
    work.symbol = "star";
    const auto row = [](bool open) {
        return [open](QWidget* page, int& acted) -> QWidget* {
            return new DuziDisclosureRowView("square.grid.2x2", QStringLiteral("Other apps"), {}, open, [&acted] { ++acted; }, page);
        };
    };
    const Case cases[] = {
        {"a closed disclosure row", row(false), QAccessible::Button, QStringLiteral("Other apps"), false},
        {"an open disclosure row", row(true), QAccessible::Button, QStringLiteral("Other apps"), true},
        {"the ring menu",
         [&](QWidget* page, int&) -> QWidget* {
             DuziGroupMenuModel model;
             model.groups = {work};
             model.selected = work;
             return new DuziGroupMenu(model, &prompts, page);
         },
         QAccessible::ButtonMenu, QStringLiteral("Work"), std::nullopt},
        {"Show the ring", [](QWidget* page, int& acted) -> QWidget* { return new DuziShowRingButton([&acted] { ++acted; }, page); },
         QAccessible::Button, QStringLiteral("Show the ring"), std::nullopt},
    };
    for (const Case& c : cases) {
        QWidget page;
        int acted = 0;
        QWidget* control = c.make(&page, acted);
        control->resize(control->sizeHint());
        page.show();
        // A menu the control opens counts as what it did.
        const Subscription menus = prompts.menu().subscribe([&](const std::shared_ptr<const DuziOpenMenu>& menu) {
            if (menu) ++acted;
        });
        // Each kind of control is made afresh, so its interface is its own.
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(element, nullptr) << c.what;
        EXPECT_EQ(element->role(), c.role) << c.what;
        EXPECT_EQ(element->text(QAccessible::Name), c.name) << c.what;
        const QAccessible::State state = element->state();
        EXPECT_EQ(bool(state.expandable), c.expanded.has_value()) << c.what;
        if (c.expanded) {
            EXPECT_EQ(bool(state.expanded), *c.expanded) << c.what;
            EXPECT_EQ(bool(state.collapsed), !*c.expanded) << c.what;
        }
        ASSERT_NE(actionsOf(element), nullptr) << c.what;
        ASSERT_EQ(actionsOf(element)->actionNames().value(0), QAccessibleActionInterface::pressAction()) << c.what;
        actionsOf(element)->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(acted, 1) << c.what << ": the press did nothing";
        // The keyboard reaches it, and Space does what the click does.
        EXPECT_NE(control->focusPolicy() & Qt::TabFocus, 0) << c.what;
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(control, &space);
        EXPECT_EQ(acted, 2) << c.what << ": Space did nothing";
    }
}

TEST(PaintedChoicesAccessible, APreviewPillsPaintedButtonsArePressedThroughTheBus)
{
    installVornAccessibility();
    struct Case {
        const char* what;
        bool action;
        bool dismiss;
        QStringList buttons;
    };
    const Case cases[] = {
        {"the hint before it was asked", true, true, {"Allow Screen Recording", "Dismiss"}},
        {"the hint once asked", false, true, {"Dismiss"}},
        {"a note without a button", false, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<QString> pressed;
        DuziPreviewPillContent content;
        content.text = QStringLiteral("See your real desktop here");
        if (c.action) {
            content.actionTitle = QStringLiteral("Allow…");
            content.actionLabel = QStringLiteral("Allow Screen Recording");
            content.action = [&] { pressed.push_back(QStringLiteral("Allow Screen Recording")); };
        }
        if (c.dismiss) content.dismiss = [&] { pressed.push_back(QStringLiteral("Dismiss")); };
        DuziPreviewPill pill(content);
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&pill);
        ASSERT_NE(element, nullptr) << c.what;
        EXPECT_EQ(element->text(QAccessible::Name), content.text) << c.what;
        ASSERT_EQ(element->childCount(), c.buttons.size()) << c.what;
        for (int i = 0; i < element->childCount(); ++i) {
            QAccessibleInterface* button = element->child(i);
            EXPECT_EQ(button->role(), QAccessible::Button) << c.what;
            EXPECT_EQ(button->text(QAccessible::Name), c.buttons[i]) << c.what;
            EXPECT_FALSE(button->rect().isEmpty()) << c.what;
            actionsOf(button)->doAction(QAccessibleActionInterface::pressAction());
            EXPECT_EQ(pressed.back(), c.buttons[i]) << c.what;
        }
    }
}

TEST(PaintedChoicesAccessible, GeneratedIconTilesAndChipsAreListItemsThatPickAsAClickDoes)
{
    installVornAccessibility();
    QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    const std::string path = "/usr/share/applications/editor.desktop";
    DuziGeneratedIconSheetView sheet(path, "Editor", DuziIcon::file(path), {}, nullptr,
                                     [&](const std::string&, const std::string&) {
                                         DuziGeneratedIconPictures pictures;
                                         pictures.original = pictures.mark = pictures.markColour = picture;
                                         pictures.found = {true, true, true, 2, {"pen-tool", "pencil"}};
                                         return pictures;
                                     });
    sheet.loadNow();
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&sheet);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Dialog);
    const auto item = [&](const QString& name) -> QAccessibleInterface* {
        for (int i = 0; i < element->childCount(); ++i)
            if (QAccessibleInterface* c = element->child(i); c && c->text(QAccessible::Name) == name) return c;
        return nullptr;
    };
    const QString parts[] = {"App icon", "Designed symbol", "Traced from icon", "Traced, in colour", "pen tool", "pencil"};
    for (const QString& name : parts) {
        QAccessibleInterface* part = item(name);
        ASSERT_NE(part, nullptr) << name.toStdString();
        EXPECT_EQ(part->role(), QAccessible::ListItem) << name.toStdString();
        EXPECT_TRUE(part->state().selectable) << name.toStdString();
        EXPECT_FALSE(part->rect().isEmpty()) << name.toStdString();
        ASSERT_NE(actionsOf(part), nullptr);
        EXPECT_EQ(actionsOf(part)->actionNames().value(0), QAccessibleActionInterface::pressAction()) << name.toStdString();
    }
    const auto selectedTiles = [&] {
        int selected = 0;
        for (const QString& name : {"App icon", "Designed symbol", "Traced from icon", "Traced, in colour"})
            selected += item(name)->state().selected ? 1 : 0;
        return selected;
    };
    EXPECT_EQ(selectedTiles(), 1) << "one candidate is the sheet's choice";
    // Pressed through the bus, a tile and a chip are picked as a click picks them.
    struct Press {
        QString part;
        DuziGeneratedIconSheet::Choice choice;
        QString selectedAfter;
    };
    const Press presses[] = {{"Traced from icon", DuziGeneratedIconSheet::Choice::traced, "Traced from icon"},
                             {"pencil", DuziGeneratedIconSheet::Choice::designed, "Designed symbol"}};
    for (const Press& p : presses) {
        actionsOf(item(p.part))->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(sheet.model().choice(), p.choice) << p.part.toStdString();
        EXPECT_TRUE(item(p.selectedAfter)->state().selected) << p.part.toStdString();
        EXPECT_TRUE(item(p.part)->state().selected) << p.part.toStdString();
        EXPECT_EQ(selectedTiles(), 1) << p.part.toStdString();
    }
    EXPECT_EQ(sheet.model().designedName(), "lc.pencil");
    EXPECT_FALSE(item("pen tool")->state().selected);
}

} // namespace
} // namespace vorn
