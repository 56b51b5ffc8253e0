#pragma once
// The state of the tray card, shared by the card's controller and every view of it: which rows are
// shown, which one is highlighted and whether the keyboard or the pointer put it there, the tiles'
// focus and hover, the header's line, the keyboard lock, a waiting update, and the ring look the card's
// look section shows. Made once and kept for the whole process; main thread only.

#include "base/Published.h"
#include "model/DuziAppearance.h"
#include "model/DuziConfiguration.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

enum class DuziMenuMaterial { plain, frost, liquid };

// "plain", "frost", "liquid"; anything else is no material.
std::optional<DuziMenuMaterial> menuMaterialNamed(std::string_view name);
// Sets the glass kind of the same position, drops the gilded look and turns metal into auto.
void apply(DuziMenuMaterial material, DuziAppearance& appearance);

struct DuziMenuCardModel {
    Published<std::string> subtitle;
    Published<bool> zararIruzLocked{false};
    Published<std::optional<std::string>> updateVersion;

    // The first ring's name, with " · " and its shortcut when it has modifier flags; empty without rings.
    void refresh(const DuziConfiguration& configuration, bool keyboardLocked);
    static std::string subtitleFor(const DuziConfiguration& configuration);
};

struct DuziMenuRowModel {
    Published<bool> highlighted{false};
    Published<bool> byKeyboard{false};
};

struct DuziMenuTilesModel {
    Published<bool> rowHighlighted{false};
    Published<int> focused{0}; // 0 Search, 1 keyboard lock
    Published<std::optional<int>> hovered;
    Published<bool> byKeyboard{false};
};

struct DuziMenuLookModel {
    Published<std::optional<DuziPalette>> duziScheme;
    Published<std::optional<DuziMenuMaterial>> duziMaterial;

    // The first ring's own look when it has one, else the global look.
    void refresh(const DuziConfiguration& configuration);
    static std::optional<DuziPalette> schemeOf(const DuziAppearance& look);
    static std::optional<DuziMenuMaterial> materialOf(const DuziAppearance& look);
};

class DuziStatusMenuModel {
public:
    enum class Row { update, show, tiles, settings, updates, notifications, quit };

    DuziMenuCardModel card;
    DuziMenuTilesModel tiles;
    DuziMenuLookModel look;
    Published<bool> showsNotifications{false};
    Published<std::optional<Row>> highlight;

    // The rows now shown, in keyboard order.
    std::vector<Row> rows() const;
    // Made on first request and kept.
    DuziMenuRowModel& rowModel(Row row);
    // Nothing when the row and the keyboard flag are what they are already.
    void setHighlight(std::optional<Row> row, bool byKeyboard);
    // Wraps around; with no shown row highlighted, down picks the first row and up the last.
    void moveHighlight(int step);
    // Only while the tiles row is highlighted; clamps to the two tiles.
    void moveTileFocus(int step);
    // The highlight, the tile focus and hover back to rest (when the card opens and closes).
    void resetInteraction();

private:
    std::map<Row, std::unique_ptr<DuziMenuRowModel>> rowModels_;
};

} // namespace vorn
