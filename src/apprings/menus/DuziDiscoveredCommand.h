#pragma once
// One menu item with a single-key shortcut, as the quick command reader finds it in a running app. Never
// stored: the button planner and the slot editor's suggestions read it and move on.

#include <cstdint>
#include <string>

namespace vorn {

struct DuziDiscoveredCommand {
    std::string title;
    std::uint16_t keyCode = 0;   // macOS virtual key code of the shortcut character
    std::uint64_t modifiers = 0; // modifier flags of the shortcut
    bool isEnabled = true;

    friend bool operator==(const DuziDiscoveredCommand&, const DuziDiscoveredCommand&) = default;
};

} // namespace vorn
