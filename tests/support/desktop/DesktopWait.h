#pragma once
// Every wait of the test desktop is bounded; these are its limits, set for a loaded machine
// running the sanitizer build.

#include <chrono>
#include <string>

namespace vorn::test {

// A server or service answering once started (Xvfb, the session bus, the window manager).
inline constexpr std::chrono::milliseconds kServiceStart{20000};
// A real app showing its first window, or its menu bar on the accessibility bus.
inline constexpr std::chrono::milliseconds kAppStart{45000};

// "20 s", for messages.
std::string describe(std::chrono::milliseconds duration);

} // namespace vorn::test
