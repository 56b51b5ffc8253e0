#pragma once
// The program's item in the desktop's system tray (the counterpart of a menu-bar status item).

#include "app/ports/DuziStatusMenuCommand.h"

#include <functional>

namespace vorn {

class DuziStatusItemService {
public:
    virtual ~DuziStatusItemService() = default;
    // Puts the item in the tray; its menu calls `perform`. Where the desktop has no tray the program
    // runs without an item.
    virtual void install(std::function<void(DuziStatusMenuCommand)> perform) = 0;
};

} // namespace vorn
