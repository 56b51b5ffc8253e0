// The symbol sheet's grid as a screen reader reads it: a list of the tiles in sight, each named as a
// person says the symbol, the chosen one selected, and a press that picks it as a click does.
#include "access/qt/SymbolGridAccessible.h"
#include "access/qt/VornAccessibility.h"
#include "settings/slots/DuziSymbolPicker.h"
#include "settings/slots/qt/DuziSymbolSheetView.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace vorn {
namespace {

TEST(SymbolGridAccessible, NamesTheSymbolsInSightAndPicksThePressedOne)
{
    struct Case {
        std::string symbol;
        QString spoken;
    };
    const Case names[] = {{"lc.shopping-cart", "shopping cart"}, {"lc.x", "x"}, {"star.fill", "star.fill"}, {"lc.", "lc."}};
    for (const Case& c : names) EXPECT_EQ(SymbolGridAccessible::spokenName(c.symbol), c.spoken) << c.symbol;

    installVornAccessibility();
    const std::vector<std::string>& all = pickerSymbolNames();
    ASSERT_GT(all.size(), 40u);
    std::optional<std::string> picked;
    auto picker = std::make_shared<DuziSymbolPicker>(all[1], [&](const std::string& name) { picked = name; }, [] {});
    DuziSymbolSheetView sheet(picker);
    sheet.show();
    QApplication::processEvents();

    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(sheet.grid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->role(), QAccessible::List);
    EXPECT_EQ(grid->text(QAccessible::Name), "Symbols");
    // Only what is in sight: more than a row, far fewer than the whole list.
    const int count = grid->childCount();
    EXPECT_GE(count, 20);
    EXPECT_LT(count, static_cast<int>(all.size()));
    int selected = 0;
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* tile = grid->child(i);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->role(), QAccessible::ListItem);
        EXPECT_EQ(tile->text(QAccessible::Name), SymbolGridAccessible::spokenName(all[static_cast<std::size_t>(i)])) << i;
        EXPECT_TRUE(sheet.grid()->rect().intersects(QRect(sheet.grid()->mapFromGlobal(tile->rect().topLeft()), tile->rect().size()))) << i;
        selected += tile->state().selected ? 1 : 0;
    }
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(grid->child(1)->state().selected);

    ASSERT_NE(grid->child(3)->actionInterface(), nullptr);
    grid->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picked, all[3]);
}

} // namespace
} // namespace vorn
