/*
 * Builds the ring menu's entries and the pill's texts from the values held in the model. Choosing
 * an entry runs a closure that calls onSelect or onAdd, so the model itself changes nothing.
 */
#include "settings/opening/DuziGroupMenuModel.h"

#include "base/Graphemes.h"
#include "model/DuziKeyNames.h"
#include "model/DuziTriggerSummary.h"

#include <algorithm>

namespace vorn {

std::vector<DuziGlassMenuItem> DuziGroupMenuModel::menuItems() const
{
    std::vector<DuziGlassMenuItem> items;
    items.reserve(groups.size() + 2);
    for (const DuziGroup& ring : groups) {
        DuziGlassMenuItem item;
        item.title = ring.name;
        item.symbol = ring.symbol;
        item.checked = ring.id == selected.id;
        // The closure owns copies of the callback and the ring, so an entry still works after this
        // model is gone; an unset callback makes it do nothing.
        item.run = [onSelect = onSelect, ring] {
            if (onSelect) onSelect(ring);
        };
        items.push_back(std::move(item));
    }
    if (canAdd) {
        items.push_back(DuziGlassMenuItem::separator());
        DuziGlassMenuItem add;
        add.title = "Add a ring";
        add.symbol = "plus";
        add.run = [onAdd = onAdd] {
            if (onAdd) onAdd();
        };
        items.push_back(std::move(add));
    }
    return items;
}

static std::string trimmed(const std::string& text)
{
    static constexpr const char* blanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string DuziGroupMenuModel::pillTitle(const std::string& name)
{
    // Counted in graphemes, not bytes, so no visible character is cut in half. A name of 28 stays
    // whole; one of 29 becomes at most 27 plus the ellipsis, and trimming avoids a blank before
    // it.
    if (graphemeCount(name) <= nameLimit) return name;
    return trimmed(graphemePrefix(name, nameLimit - 1)) + "…";
}

std::string DuziGroupMenuModel::help() const
{
    return triggerSummary(selected);
}

std::vector<std::string> keyCaps(const std::string& combination)
{
    return DuziKeyNames::caps(combination);
}

} // namespace vorn
