#pragma once
// One menu element as read in one request of its six attributes, with the defaults that stand in for
// what the app did not answer: no title or role reads as empty, a missing enabled state as enabled.

#include "platform/MenuAccessibility.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

// Monotonic seconds; the menu readers take their deadlines from it.
using DuziMenuClock = std::function<double()>;

struct DuziMenuNode {
    MenuElement element;
    std::string title;
    std::string role;
    bool enabled = true;
    std::optional<std::string> cmdChar;
    std::optional<std::int64_t> cmdModifiers;
    std::vector<MenuElement> children;
    MenuBarPlace place = MenuBarPlace::ordinary;
};

// None when the element's attributes cannot be read in one request. Without the shortcut, cmdChar and
// cmdModifiers stay absent and the request is cheaper on buses that ask for it separately.
std::optional<DuziMenuNode> readNode(MenuAccessibility& bus, const MenuElement& element, bool withShortcut = true);

// Whether the element lists the press action.
bool canPress(MenuAccessibility& bus, const MenuElement& element);

} // namespace vorn
