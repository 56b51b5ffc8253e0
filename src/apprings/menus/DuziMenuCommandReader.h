#pragma once
// A quick read of the commands of a running app that carry single-key shortcuts, for the button planner
// and the slot editor's suggestions. Leaves out the system menu and the app's own menu where the tree
// says the bar starts with them; opens no element deeper than 7, none after 3999 elements and none
// after 0.6 seconds. The deadline belongs to one call, so two readers never cut each other short.

#include "apprings/menus/DuziDiscoveredCommand.h"
#include "apprings/menus/DuziMenuNode.h"
#include "platform/RunningApps.h"

#include <vector>

namespace vorn {

class DuziMenuCommandReader {
public:
    static constexpr int deepest = 7;
    static constexpr std::size_t mostElements = 3999;
    static constexpr double readTime = 0.6;
    static constexpr double messagingTimeout = 0.3;

    DuziMenuCommandReader(MenuAccessibility& bus, DuziMenuClock now) : bus_(bus), now_(std::move(now)) {}

    // readMenuCommands, in walking order.
    std::vector<DuziDiscoveredCommand> read(const RunningApp& app);
    // Whether the last read did not get through the app's menus: it stopped at its deadline, or the
    // app let its menu bar run into the bus's time-out (it is busy, not without menus).
    bool unfinished() const { return unfinished_; }

    // One element read as a command: a titled menu item whose shortcut is one known character.
    std::optional<DuziDiscoveredCommand> readDiscoveredCommand(const MenuElement& element);

private:
    struct Walk;
    void walkMenuCommands(Walk& walk, const MenuElement& element, int depth);

    MenuAccessibility& bus_;
    DuziMenuClock now_;
    bool unfinished_ = false;
};

} // namespace vorn
