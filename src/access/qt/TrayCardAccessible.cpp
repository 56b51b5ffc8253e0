#include "access/qt/TrayCardAccessible.h"

#include "access/qt/PaintedPress.h"
#include "model/DuziBrand.h"
#include "menubar/qt/DuziStatusMenuView.h"

#include <array>

namespace vorn {

namespace {

using Row = DuziStatusMenuModel::Row;

QString rowLabel(Row row)
{
    switch (row) {
    case Row::update: return QStringLiteral("Update available");
    case Row::show: return QStringLiteral("Show the ring");
    case Row::tiles: return {};
    case Row::settings: return QStringLiteral("Settings");
    case Row::updates: return QStringLiteral("Check for Updates");
    case Row::notifications: return QStringLiteral("Turn On Update Notifications");
    case Row::quit: return QString::fromStdString("Quit " + DuziBrand::name);
    }
    return {};
}

} // namespace

QString TrayCardAccessible::segmentTitle(int line, int control, int segment)
{
    (void)line; // both lines offer the same options
    static const std::array<const char*, 3> schemes{"Auto", "Dark", "Light"};
    static const std::array<const char*, 3> materials{"Plain", "Frost", "Liquid"};
    if (segment < 0 || segment > 2) return {};
    return QString::fromLatin1(control == 0 ? schemes[static_cast<std::size_t>(segment)] : materials[static_cast<std::size_t>(segment)]);
}

QString TrayCardAccessible::toolTipAt(const DuziStatusMenuView& view, const QPointF& point)
{
    for (int line = 0; line < 2; ++line)
        for (int control = 0; control < 2; ++control)
            for (int segment = 0; segment < 3; ++segment)
                if (const auto rect = view.segmentRect(line, control, segment); rect && rect->contains(point))
                    return segmentTitle(line, control, segment);
    return {};
}

std::vector<TrayCardAccessible::Part> TrayCardAccessible::parts() const
{
    std::vector<Part> found;
    for (Row row : {Row::update, Row::show, Row::tiles}) {
        if (row == Row::tiles) {
            static const std::array<const char*, 2> tiles{"Search settings", "Zarar Iruz"};
            for (int tile = 0; tile < 2; ++tile)
                if (const auto rect = view_->tileRect(tile)) found.push_back({QString::fromUtf8(tiles[static_cast<std::size_t>(tile)]), {}, *rect});
            continue;
        }
        if (const auto rect = view_->rowRect(row)) found.push_back({rowLabel(row), {}, *rect});
    }
    // The look section sits between the tiles and the plain rows.
    static const std::array<const char*, 2> lines{"App", nullptr};
    for (int line = 0; line < 2; ++line)
        for (int control = 0; control < 2; ++control)
            for (int segment = 0; segment < 3; ++segment)
                if (const auto rect = view_->segmentRect(line, control, segment)) {
                    const QString owner = line == 0 ? QString::fromLatin1(lines[0]) : QString::fromStdString(DuziBrand::name);
                    const QString what = control == 0 ? QStringLiteral("scheme") : QStringLiteral("material");
                    found.push_back({segmentTitle(line, control, segment), owner + QLatin1Char(' ') + what, *rect,
                                     view_->selectedSegment(line, control) == segment});
                }
    for (Row row : {Row::settings, Row::updates, Row::notifications, Row::quit})
        if (const auto rect = view_->rowRect(row)) found.push_back({rowLabel(row), {}, *rect});
    return found;
}

KitAccessibleFacts TrayCardAccessible::accessibleFacts() const
{
    KitAccessibleFacts facts;
    facts.role = QAccessible::PopupMenu;
    facts.name = QString::fromStdString(DuziBrand::name);
    return facts;
}

int TrayCardAccessible::accessibleItemCount() const
{
    return static_cast<int>(parts().size());
}

KitAccessibleFacts TrayCardAccessible::accessibleItem(int index) const
{
    KitAccessibleFacts facts;
    const auto all = parts();
    if (index < 0 || static_cast<std::size_t>(index) >= all.size()) return facts;
    const Part& part = all[static_cast<std::size_t>(index)];
    facts.role = part.chosen ? QAccessible::RadioButton : QAccessible::Button;
    if (part.chosen) {
        facts.checkable = true;
        facts.checked = *part.chosen;
        facts.selected = *part.chosen;
    }
    facts.name = part.name;
    facts.description = part.context;
    facts.rect = part.rect.toAlignedRect();
    facts.actions = {QAccessibleActionInterface::pressAction()};
    return facts;
}

void TrayCardAccessible::accessibleItemAction(int index, const QString& action)
{
    const auto all = parts();
    if (action != QAccessibleActionInterface::pressAction() || index < 0 || static_cast<std::size_t>(index) >= all.size()) return;
    pressPaintedPart(view_, all[static_cast<std::size_t>(index)].rect);
}

} // namespace vorn
