#pragma once
// The program's item in the desktop's system tray (the counterpart of a menu-bar status item).

#include "app/ports/DuziStatusMenuCommand.h"

#include <functional>
#include <optional>

namespace vorn {

class DuziStatusItemService {
public:
    virtual ~DuziStatusItemService() = default;
    // Puts the item in the tray; its menu calls `perform`. Where the desktop has no tray the program
    // runs without an item.
    virtual void install(std::function<void(DuziStatusMenuCommand)> perform) = 0;
    // The screen (index among the desktop's screens) the ring opens on after the menu's "Show the
    // ring"; none leaves the choice to the ring.
    virtual std::optional<int> ringScreen() const { return std::nullopt; }
    // The machine goes to sleep and wakes: the item holds still meanwhile.
    virtual void systemWillSleep() {}
    virtual void systemDidWake() {}
};

} // namespace vorn
