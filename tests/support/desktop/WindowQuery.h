#pragma once
// Which window a test waits for, without Xlib's headers (whose macros break Qt's): X ids are
// unsigned longs.

#include <string>

namespace vorn::test {

using XWindowId = unsigned long;
using XKeySym = unsigned long;

// What a wanted window shows: its WM_CLASS class or instance name, and/or its title (_NET_WM_NAME,
// else WM_NAME) containing `titleContains`. Empty fields match anything.
struct WindowQuery {
    std::string wmClass;
    std::string titleContains;
    std::string describe() const;
};

} // namespace vorn::test
