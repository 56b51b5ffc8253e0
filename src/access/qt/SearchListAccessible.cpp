#include "access/qt/SearchListAccessible.h"

#include "access/qt/PaintedPress.h"
#include "settings/search/DuziSettingsSearchCatalogue.h"
#include "settings/search/qt/DuziSidebarSearchField.h"

#include <QApplication>

namespace vorn {

KitAccessibleFacts SearchListAccessible::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = QAccessible::List;
    facts.name = QStringLiteral("Search results");
    DuziSearchPanelState& state = view_->state();
    if (const auto count = state.resultCount()) facts.description = QString::fromStdString(*count);
    else if (const auto none = state.noMatchLine()) facts.description = QString::fromStdString(*none);
    return facts;
}

int SearchListAccessible::accessibleItemCount() const
{
    return static_cast<int>(view_->state().shownItems().size());
}

KitAccessibleFacts SearchListAccessible::accessibleItem(int index) const
{
    KitAccessibleFacts facts;
    DuziSearchPanelState& state = view_->state();
    const auto& items = state.shownItems();
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return facts;
    const DuziSettingsSearchItem& item = items[static_cast<std::size_t>(index)];
    facts.role = QAccessible::ListItem;
    QString name = QString::fromStdString(item.title) + QStringLiteral(", ") + QString::fromStdString(settingsPageName(item.page));
    if (!item.section.empty()) name += QStringLiteral(", ") + QString::fromStdString(item.section);
    facts.name = name;
    facts.selectable = true;
    facts.selected = index == state.selection();
    QWidget* focused = QApplication::focusWidget();
    facts.focused = facts.selected && focused && (focused == view_ || view_->isAncestorOf(focused));
    facts.rect = contentInPixels(view_->rowRect(index)).toAlignedRect();
    // A row scrolled out of the list's sight is there but not shown.
    facts.invisible = !QRectF(view_->rect()).intersects(QRectF(facts.rect));
    facts.actions = {QAccessibleActionInterface::pressAction()};
    return facts;
}

void SearchListAccessible::accessibleItemAction(int index, const QString& action)
{
    if (action != QAccessibleActionInterface::pressAction() || index < 0 || index >= accessibleItemCount()) return;
    pressPaintedPart(view_, contentInPixels(view_->rowRect(index)));
}

} // namespace vorn
