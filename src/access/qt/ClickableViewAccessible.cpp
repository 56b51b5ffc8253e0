#include "access/qt/ClickableViewAccessible.h"

#include "access/qt/PaintedPress.h"
#include "kit/ContentScale.h"

#include <QWidget>

#include <algorithm>

namespace vorn {

KitAccessibleFacts ClickableViewAccessible::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = role_;
    facts.name = view_->toolTip();
    const bool on = selected_ && selected_();
    if (!selected_) {
        // A plain button: nothing to be selected.
    } else if (role_ == QAccessible::PageTab) {
        facts.selectable = true;
        facts.selected = on;
    } else {
        facts.checkable = true;
        facts.checked = on;
        facts.selected = on;
    }
    facts.disabled = !view_->isEnabled();
    facts.actions = {QAccessibleActionInterface::pressAction()};
    return facts;
}

void ClickableViewAccessible::accessibleAction(const QString& action)
{
    if (action == QAccessibleActionInterface::pressAction()) pressPaintedPart(view_, QRectF(view_->rect()));
}

KitAccessibleFacts TabBarAccessible::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = QAccessible::PageTabList;
    return facts;
}

int TabBarAccessible::accessibleItemCount() const
{
    // The bar's own count, not one found by probing its painted tabs: a screen reader asks this with
    // every question about a tab, and probing cost tens of milliseconds of the main thread each time.
    return std::clamp(tabCount_ ? tabCount_() : 0, 0, 64);
}

KitAccessibleFacts TabBarAccessible::accessibleItem(int index) const
{
    KitAccessibleFacts facts;
    if (index < 0 || index >= accessibleItemCount()) return facts;
    facts.role = QAccessible::PageTab;
    facts.selectable = true;
    // The window's titles name the tabs only when they are the bar's own (as many as it shows).
    const std::vector<std::string> titles = window_.titles ? window_.titles() : std::vector<std::string>();
    if (static_cast<int>(titles.size()) == accessibleItemCount()) {
        facts.name = QString::fromStdString(titles[static_cast<std::size_t>(index)]);
        facts.selected = window_.selected && window_.selected() == index;
    }
    facts.focused = keyboardTab_ && keyboardTab_() == index;
    facts.rect = contentInPixels(tabRect_(index)).toAlignedRect();
    facts.actions = {QAccessibleActionInterface::pressAction()};
    return facts;
}

void TabBarAccessible::accessibleItemAction(int index, const QString& action)
{
    if (action != QAccessibleActionInterface::pressAction() || index < 0 || index >= accessibleItemCount()) return;
    pressPaintedPart(bar_, contentInPixels(tabRect_(index)));
}

} // namespace vorn
