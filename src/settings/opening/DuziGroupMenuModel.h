#pragma once
// The ring menu of the Shortcut and Mouse headers: the pill's title and help, and the menu's entries
// (the rings, the one being set checked, then "Add a ring" while the limits allow one more).

#include "model/DuziGroup.h"
#include "kit/DuziGlassMenuItem.h"

#include <functional>
#include <string>
#include <vector>

namespace vorn {

struct DuziGroupMenuModel {
    static constexpr std::size_t nameLimit = 28;

    std::vector<DuziGroup> groups;
    DuziGroup selected;
    bool canAdd = false;
    std::function<void(const DuziGroup&)> onSelect;
    std::function<void()> onAdd;

    std::vector<DuziGlassMenuItem> menuItems() const;
    // The ring's name; past 28 characters its first 27, trimmed, and "…".
    static std::string pillTitle(const std::string& name);
    // One line on what opens the selected ring.
    std::string help() const;
};

// One cap per key of a shortcut's text: "Ctrl+Alt+Space" gives Ctrl, Alt, Space.
std::vector<std::string> keyCaps(const std::string& combination);

} // namespace vorn
