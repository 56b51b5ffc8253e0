/*
 * Turns the configuration and the user's pointer and key moves into the published values that the
 * tray card's views read. The refresh methods copy out what the card shows of the first ring, or
 * of the global look. Highlight changes go through setHighlight, which updates the stored row, the
 * row models made so far and the tiles model in one go. moveHighlight picks its target from rows()
 * and hands it to setHighlight, while moveTileFocus acts just when that highlight is on the tiles.
 */
#include "menubar/DuziStatusMenuModel.h"

#include "model/DuziKeyNames.h"

#include <algorithm>

namespace vorn {

std::optional<DuziMenuMaterial> menuMaterialNamed(std::string_view name)
{
    if (name == "plain") return DuziMenuMaterial::plain;
    if (name == "frost") return DuziMenuMaterial::frost;
    if (name == "liquid") return DuziMenuMaterial::liquid;
    return std::nullopt;
}

void apply(DuziMenuMaterial material, DuziAppearance& appearance)
{
    switch (material) {
    case DuziMenuMaterial::plain: appearance.setGlassKind(DuziGlassKind::none); break;
    case DuziMenuMaterial::frost: appearance.setGlassKind(DuziGlassKind::frost); break;
    case DuziMenuMaterial::liquid: appearance.setGlassKind(DuziGlassKind::liquid); break;
    }
    // materialOf answers nothing for a gilded solaris look without glass, and schemeOf answers
    // nothing for metalV2, so both are cleared here.
    appearance.solarisGilded = false;
    if (appearance.palette == DuziPalette::metalV2) appearance.palette = DuziPalette::automatic;
}

std::string DuziMenuCardModel::subtitleFor(const DuziConfiguration& configuration)
{
    if (configuration.groups.empty()) return {};
    const DuziGroup& first = configuration.groups.front();
    // The mask is applied before the test, so a keystroke carrying only bits outside it counts as
    // having no modifiers and leaves the bare ring name.
    if (first.keystroke && (first.keystroke->modifiers & DuziKeystroke::deviceIndependentMask) != 0) {
        const std::uint64_t flags = first.keystroke->modifiers & DuziKeystroke::deviceIndependentMask;
        return first.name + " \u00B7 " + DuziKeyNames::modifierString(flags)
             + DuziKeyNames::keyString(first.keystroke->keyCode);
    }
    return first.name;
}

void DuziMenuCardModel::refresh(const DuziConfiguration& configuration, bool keyboardLocked)
{
    subtitle.set(subtitleFor(configuration));
    zararIruzLocked.set(keyboardLocked);
}

std::optional<DuziPalette> DuziMenuLookModel::schemeOf(const DuziAppearance& look)
{
    if (look.palette == DuziPalette::metalV2) return std::nullopt;
    return look.palette;
}

std::optional<DuziMenuMaterial> DuziMenuLookModel::materialOf(const DuziAppearance& look)
{
    if (look.theme == DuziThemeKind::solaris && look.solarisGilded && !look.liquidGlass && !look.trueLiquidGlass)
        return std::nullopt;
    // Tested before liquidGlass, so a look with both flags set reads as liquid.
    if (look.trueLiquidGlass) return DuziMenuMaterial::liquid;
    if (look.liquidGlass) return DuziMenuMaterial::frost;
    return DuziMenuMaterial::plain;
}

void DuziMenuLookModel::refresh(const DuziConfiguration& configuration)
{
    const DuziAppearance& look = !configuration.groups.empty() && configuration.groups.front().appearanceOverride
                                     ? *configuration.groups.front().appearanceOverride
                                     : configuration.appearance;
    duziScheme.set(schemeOf(look));
    duziMaterial.set(materialOf(look));
}

std::vector<DuziStatusMenuModel::Row> DuziStatusMenuModel::rows() const
{
    std::vector<Row> shown;
    if (card.updateVersion.value()) shown.push_back(Row::update);
    shown.insert(shown.end(), {Row::show, Row::tiles, Row::settings, Row::updates});
    if (showsNotifications.value()) shown.push_back(Row::notifications);
    shown.push_back(Row::quit);
    return shown;
}

DuziMenuRowModel& DuziStatusMenuModel::rowModel(Row row)
{
    // operator[] inserts an empty pointer for a row not seen before, and the next line fills it.
    std::unique_ptr<DuziMenuRowModel>& model = rowModels_[row];
    if (!model) model = std::make_unique<DuziMenuRowModel>();
    return *model;
}

void DuziStatusMenuModel::setHighlight(std::optional<Row> row, bool byKeyboard)
{
    if (row == highlight.value() && byKeyboard == tiles.byKeyboard.value()) return;
    highlight.set(row);
    for (auto& [key, model] : rowModels_) {
        model->highlighted.set(row && *row == key);
        model->byKeyboard.set(byKeyboard);
    }
    // An empty row never equals Row::tiles, so clearing the highlight clears this flag too.
    tiles.rowHighlighted.set(row == Row::tiles);
    tiles.byKeyboard.set(byKeyboard);
}

void DuziStatusMenuModel::moveHighlight(int step)
{
    const std::vector<Row> shown = rows();
    if (shown.empty()) return;
    const int n = static_cast<int>(shown.size());
    std::optional<Row> next;
    // The highlighted row may have left the list, such as update once updateVersion is emptied.
    // find then gives end(), and the move starts afresh from one edge.
    const auto found = highlight.value() ? std::find(shown.begin(), shown.end(), *highlight.value()) : shown.end();
    if (found != shown.end()) {
        const int i = static_cast<int>(found - shown.begin());
        // In C++ % keeps the sign of its left side, so n is added and % taken again to land in
        // 0..n-1. With five rows, i = 0 and step = -1: -1 % 5 is -1, plus 5 is 4, the last row.
        next = shown[static_cast<std::size_t>((((i + step) % n) + n) % n)];
    } else {
        next = step <= 0 ? shown.back() : shown.front();
    }
    setHighlight(next, true);
}

void DuziStatusMenuModel::moveTileFocus(int step)
{
    if (highlight.value() != Row::tiles) return;
    tiles.byKeyboard.set(true);
    // From 0, a step of 1 gives 1 and a further one stays at 1; from 1, a step of -1 gives 0.
    tiles.focused.set(tiles.focused.value() + step > 0 ? 1 : 0);
}

void DuziStatusMenuModel::resetInteraction()
{
    // setHighlight can return early when nothing is lit, so the tile values are reset separately
    // below.
    setHighlight(std::nullopt, false);
    tiles.hovered.set(std::nullopt);
    tiles.focused.set(0);
}

} // namespace vorn
