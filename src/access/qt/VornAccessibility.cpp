#include "access/qt/VornAccessibility.h"

#include "access/qt/ClickableViewAccessible.h"
#include "access/qt/KeyboardPlaceKeeper.h"
#include "access/qt/SearchListAccessible.h"
#include "access/qt/SymbolGridAccessible.h"
#include "access/qt/TourCardAccessible.h"
#include "access/qt/TrayCardAccessible.h"
#include "kit/qt/DuziSupportRow.h"
#include "kit/qt/KitAccessible.h"
#include "menubar/qt/DuziStatusMenuView.h"
#include "settings/general/qt/DuziNavPillView.h"
#include "settings/general/qt/VDTabBarView.h"
#include "settings/look/qt/DuziThemeChoice.h"
#include "settings/root/qt/DuziSettingsRootView.h"
#include "settings/search/qt/DuziSidebarSearchField.h"
#include "settings/slots/qt/DuziSymbolButton.h"
#include "settings/slots/qt/DuziSymbolSheetView.h"
#include "tour/qt/DuziWelcomeTourView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace vorn {

namespace {

// The settings window a widget is shown in, or null.
DuziSettingsRootView* settingsRootOf(QWidget* widget)
{
    for (QWidget* at = widget; at; at = at->parentWidget())
        if (auto* root = dynamic_cast<DuziSettingsRootView*>(at)) return root;
    return nullptr;
}

// The symbol sheet whose grid `widget` is, or null. The grid's own type is the sheet's secret; the
// sheet names it.
DuziSymbolSheetView* symbolSheetOfGrid(QWidget* widget)
{
    for (QWidget* at = widget ? widget->parentWidget() : nullptr; at; at = at->parentWidget())
        if (auto* sheet = dynamic_cast<DuziSymbolSheetView*>(at)) return sheet->grid() == widget ? sheet : nullptr;
    return nullptr;
}

TabBarAccessible::Window tabBarWindow(QWidget* bar)
{
    // Looked up at each question: the bar may be moved into the window after it is made.
    return {[bar]() -> std::vector<std::string> {
                DuziSettingsRootView* root = settingsRootOf(bar);
                return root ? root->view().subTabTitles() : std::vector<std::string>();
            },
            [bar] {
                DuziSettingsRootView* root = settingsRootOf(bar);
                return root ? root->view().selectedSubTab() : -1;
            }};
}

QAccessibleInterface* viewAccessible(const QString&, QObject* object)
{
    // These views carry no meta-object of their own: they are told by their C++ type.
    if (auto* tray = dynamic_cast<DuziStatusMenuView*>(object))
        return new KitAccessibleInterface(tray, nullptr, std::make_unique<TrayCardAccessible>(tray));
    if (auto* tour = dynamic_cast<DuziWelcomeTourView*>(object))
        return new KitAccessibleInterface(tour, nullptr, std::make_unique<TourCardAccessible>(tour));
    if (auto* search = dynamic_cast<DuziSidebarSearchField*>(object))
        return new KitAccessibleInterface(search, nullptr, std::make_unique<SearchListAccessible>(search));
    if (auto* pill = dynamic_cast<DuziNavPillView*>(object))
        return new KitAccessibleInterface(
            pill, nullptr, std::make_unique<ClickableViewAccessible>(pill, QAccessible::PageTab, [pill] { return pill->selected(); }));
    if (auto* card = dynamic_cast<DuziThemeChoice*>(object))
        return new KitAccessibleInterface(
            card, nullptr, std::make_unique<ClickableViewAccessible>(card, QAccessible::Button, [card] { return card->isSelected(); }));
    if (auto* row = dynamic_cast<DuziSupportRow*>(object))
        return new KitAccessibleInterface(row, nullptr, std::make_unique<ClickableViewAccessible>(row, QAccessible::Button, nullptr));
    if (auto* symbol = dynamic_cast<DuziSymbolButton*>(object))
        return new KitAccessibleInterface(symbol, nullptr,
                                          std::make_unique<ClickableViewAccessible>(symbol, QAccessible::Button, nullptr));
    if (auto* widget = qobject_cast<QWidget*>(object); widget && dynamic_cast<KitWidget*>(widget))
        if (DuziSymbolSheetView* sheet = symbolSheetOfGrid(widget))
            return new KitAccessibleInterface(widget, nullptr, std::make_unique<SymbolGridAccessible>(sheet, widget));
    if (auto* bar = dynamic_cast<VDTabBarView*>(object))
        return new KitAccessibleInterface(
            bar, nullptr,
            std::make_unique<TabBarAccessible>(bar, [bar] { return bar->tabCount(); }, [bar](int tab) { return bar->tabRect(tab); },
                                               tabBarWindow(bar), [bar] { return bar->keyboardTab(); }));
    return nullptr;
}

// Answers tooltip requests over the tray card's look segments; everything else passes untouched.
class TrayToolTips final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip) return false;
        auto* tray = dynamic_cast<DuziStatusMenuView*>(watched);
        if (!tray) return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = TrayCardAccessible::toolTipAt(*tray, help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, tray);
        }
        return true;
    }
};

} // namespace

void installVornAccessibility()
{
    installKitAccessibility();
    static const bool installed = (QAccessible::installFactory(viewAccessible), true);
    (void)installed;
    // Once per application: the filter is the application's child and goes with it.
    static QObject* filteredApplication = nullptr;
    if (auto* app = qApp; app && app != filteredApplication) {
        app->installEventFilter(new TrayToolTips(app));
        new KeyboardPlaceKeeper(app);
        filteredApplication = app;
    }
}

} // namespace vorn
