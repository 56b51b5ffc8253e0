#pragma once
// What the status item's menu (the card) asks the delegate to do.

namespace vorn {

enum class DuziStatusMenuCommand { showDuzi, search, zararIruz, settings, updates, notifications, waitingUpdate, quit };

} // namespace vorn
