#include "access/qt/TrayCardAccessible.h"

#include "access/qt/PaintedPress.h"
#include "model/DuziBrand.h"
#include "menubar/qt/DuziStatusMenuView.h"

#include <QTimer>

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

TrayCardAccessible::TrayCardAccessible(DuziStatusMenuView* view) : view_(view)
{
    DuziStatusMenuModel& model = view_->menuModel();
    const auto moved = [this](const auto&) { highlightMoved(); };
    watches_.push_back(model.highlight.subscribe(moved));
    watches_.push_back(model.tiles.byKeyboard.subscribe(moved));
    watches_.push_back(model.tiles.focused.subscribe(moved));
}

TrayCardAccessible::~TrayCardAccessible() { *alive_ = false; }

void TrayCardAccessible::highlightMoved()
{
    if (tellPending_) return;
    tellPending_ = true;
    QTimer::singleShot(0, view_, [this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.expired()) return;
        tellPending_ = false;
        tellFocus();
    });
}

void TrayCardAccessible::tellFocus()
{
    const int now = keyboardPart();
    if (now == told_) return;
    told_ = now;
    if (now >= 0 && view_->isVisible()) kitAccessibleItemFocused(view_, now);
}

int TrayCardAccessible::keyboardPart() const
{
    const DuziStatusMenuModel& model = view_->menuModel();
    const auto row = model.highlight.value();
    if (!row || !model.tiles.byKeyboard.value()) return -1;
    const auto all = parts();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].row != row) continue;
        if (*row == Row::tiles && all[i].tile != model.tiles.focused.value()) continue;
        return static_cast<int>(i);
    }
    return -1;
}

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
                if (const auto rect = view_->tileRect(tile))
                    found.push_back({QString::fromUtf8(tiles[static_cast<std::size_t>(tile)]), {}, *rect, std::nullopt, Row::tiles, tile});
            continue;
        }
        if (const auto rect = view_->rowRect(row)) found.push_back({rowLabel(row), {}, *rect, std::nullopt, row});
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
        if (const auto rect = view_->rowRect(row)) found.push_back({rowLabel(row), {}, *rect, std::nullopt, row});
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
    facts.focused = index == keyboardPart();
    return facts;
}

void TrayCardAccessible::accessibleItemAction(int index, const QString& action)
{
    const auto all = parts();
    if (action != QAccessibleActionInterface::pressAction() || index < 0 || static_cast<std::size_t>(index) >= all.size()) return;
    pressPaintedPart(view_, all[static_cast<std::size_t>(index)].rect);
}

} // namespace vorn
