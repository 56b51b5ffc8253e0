// A support row ("Changelog", "Report a Bug or Error") is a painted row that acts on a click: to a
// screen reader it is a button named by its title whose press does what the click does, and the
// keyboard reaches it as one Tab stop.
#include "access/qt/VornAccessibility.h"
#include "kit/qt/DuziSupportRow.h"

#include <QAccessible>
#include <QApplication>
#include <QColor>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(SupportRowAccessible, IsANamedButtonWhosePressActs)
{
    installVornAccessibility();
    QWidget page;
    int opened = 0;
    auto* row = new DuziSupportRow(QStringLiteral("Changelog"), QStringLiteral("What changed."), QStringLiteral("doc.text"),
                                   QColor(Qt::blue), &page);
    row->setAccessibleName(QStringLiteral("Changelog"));
    row->setAction([&] { ++opened; });
    row->resize(row->sizeHint());
    page.show();
    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->role(), QAccessible::Button);
    EXPECT_EQ(element->text(QAccessible::Name), "Changelog");
    ASSERT_NE(element->actionInterface(), nullptr);
    ASSERT_EQ(element->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());
    element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, 1);
    // The keyboard reaches it and Space does what the click does.
    EXPECT_NE(row->focusPolicy() & Qt::TabFocus, 0);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(row, &space);
    EXPECT_EQ(opened, 2);
    row->setEnabled(false);
    EXPECT_TRUE(element->actionInterface()->actionNames().isEmpty()) << "a disabled row offers a press";
}

} // namespace
} // namespace vorn
