#include "access/qt/SymbolGridAccessible.h"

#include "access/qt/PaintedPress.h"
#include "kit/ContentScale.h"
#include "settings/slots/qt/DuziSymbolSheetView.h"

#include <QWidget>

#include <cmath>

namespace vorn {

namespace {

constexpr double kTile = 36; // content units, as the grid draws its tiles

} // namespace

QString SymbolGridAccessible::spokenName(const std::string& symbol)
{
    // The line-icon set's names carry a prefix no person says, and join words with hyphens.
    QString name = QString::fromStdString(symbol);
    if (name.startsWith(QStringLiteral("lc."))) name.remove(0, 3);
    name.replace(QLatin1Char('-'), QLatin1Char(' '));
    return name.isEmpty() ? QString::fromStdString(symbol) : name;
}

QRect SymbolGridAccessible::tileRect(std::size_t result) const
{
    const QPoint centre = sheet_->tileCentre(result);
    const int half = static_cast<int>(std::lround(toPixels(kTile / 2)));
    return QRect(centre.x() - half, centre.y() - half, 2 * half, 2 * half);
}

std::vector<std::size_t> SymbolGridAccessible::inSight() const
{
    std::vector<std::size_t> shown;
    const QRect sight = grid_->visibleRegion().boundingRect();
    if (sight.isEmpty()) return shown;
    const auto& results = sheet_->picker().results();
    for (std::size_t i = 0; i < results.size(); ++i)
        if (sight.intersects(tileRect(i))) shown.push_back(i);
    return shown;
}

KitAccessibleFacts SymbolGridAccessible::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = QAccessible::List;
    facts.name = QStringLiteral("Symbols");
    facts.description = sheet_->countText();
    facts.leaf = true;
    return facts;
}

int SymbolGridAccessible::accessibleItemCount() const
{
    return static_cast<int>(inSight().size());
}

KitAccessibleFacts SymbolGridAccessible::accessibleItem(int index) const
{
    KitAccessibleFacts facts;
    const auto shown = inSight();
    if (index < 0 || static_cast<std::size_t>(index) >= shown.size()) return facts;
    const std::size_t result = shown[static_cast<std::size_t>(index)];
    const std::string& name = sheet_->picker().results()[result];
    facts.role = QAccessible::ListItem;
    facts.name = spokenName(name);
    facts.selectable = true;
    facts.selected = name == sheet_->picker().selection();
    facts.rect = tileRect(result);
    facts.actions = {QAccessibleActionInterface::pressAction()};
    return facts;
}

void SymbolGridAccessible::accessibleItemAction(int index, const QString& action)
{
    const auto shown = inSight();
    if (action != QAccessibleActionInterface::pressAction() || index < 0 || static_cast<std::size_t>(index) >= shown.size()) return;
    pressPaintedPart(grid_, QRectF(tileRect(shown[static_cast<std::size_t>(index)])));
}

} // namespace vorn
