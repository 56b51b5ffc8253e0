#pragma once
// Makes a window the active one again the way a task list does: a _NET_ACTIVE_WINDOW client message
// to the root window, marked as coming from a pager so that window managers with focus-stealing
// prevention honour it. Without a window manager the input focus is set directly.

#include "platform/WindowActivation.h"

#include <string>

namespace vorn {

class X11WindowActivation final : public WindowActivation {
public:
    // A connection of its own for each request (one per confirmed run); an empty name means $DISPLAY.
    explicit X11WindowActivation(std::string displayName = {});
    bool activate(std::uint64_t window) override;

private:
    std::string displayName_;
};

} // namespace vorn
