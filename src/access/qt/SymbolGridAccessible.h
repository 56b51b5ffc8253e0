#pragma once
// The symbol sheet's grid to assistive technology: a list whose items are the tiles in sight (the grid
// holds several hundred and draws only those), each named by its symbol (the line icons' "lc." left
// out and their hyphens read as spaces: "lc.shopping-cart" is "shopping cart"), the chosen one selected; pressing an item picks it, as a click on the tile does. Scrolling brings
// other tiles into the list.

#include "kit/qt/KitAccessible.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vorn {

class DuziSymbolSheetView;

class SymbolGridAccessible final : public KitAccessibleSource {
public:
    SymbolGridAccessible(DuziSymbolSheetView* sheet, QWidget* grid) : sheet_(sheet), grid_(grid) {}

    KitAccessibleFacts accessibleFacts() const override;
    int accessibleItemCount() const override;
    KitAccessibleFacts accessibleItem(int index) const override;
    void accessibleItemAction(int index, const QString& action) override;

    static QString spokenName(const std::string& symbol);

private:
    // The results whose tiles the grid shows now, in order.
    std::vector<std::size_t> inSight() const;
    QRect tileRect(std::size_t result) const;

    DuziSymbolSheetView* sheet_;
    QWidget* grid_;
};

} // namespace vorn
