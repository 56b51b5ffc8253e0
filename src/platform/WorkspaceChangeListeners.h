#pragma once
// Everyone who wants to hear that another workspace became the current one: the display server tells
// one handler, and this hands the word on to each listener (the desktop picture, the tray icon, the log).

#include "base/Published.h"
#include "base/Subscription.h"

#include <cstdint>
#include <functional>

namespace vorn {

class WorkspaceChangeListeners {
public:
    // Heard until the subscription goes.
    [[nodiscard]] Subscription add(std::function<void()> heard)
    {
        return changes_.subscribe([heard = std::move(heard)](std::uint64_t) { heard(); });
    }
    void workspaceChanged() { changes_.set(changes_.value() + 1); }

private:
    Published<std::uint64_t> changes_{0};
};

} // namespace vorn
