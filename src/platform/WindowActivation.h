#pragma once
// Asks the window manager to make a window the active one again (after a dialog of ours took the
// focus, the run must act on the window the person was in).

#include <cstdint>

namespace vorn {

class WindowActivation {
public:
    virtual ~WindowActivation() = default;
    // False when the request could not be sent (no display, the window has gone).
    virtual bool activate(std::uint64_t window) = 0;
};

} // namespace vorn
