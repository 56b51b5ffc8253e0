#pragma once
// Sends a synthetic press or release of a standard mouse button (the program's numbers: 0 left,
// 1 right, 2 middle, 3 back, 4 forward, n further ones) as if the mouse had sent it, marked so
// that the program's own mouse-button tap lets it pass.

#include <cstdint>

namespace vorn {

class MouseButtonSender {
public:
    virtual ~MouseButtonSender() = default;
    // False when the event could not be sent.
    virtual bool send(std::int64_t button, bool press) = 0;
};

} // namespace vorn
