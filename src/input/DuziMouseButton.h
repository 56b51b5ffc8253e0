#pragma once
// The standard mouse buttons as the whole program numbers them: 0 left, 1 right, 2 middle, 3 back,
// 4 forward, and n the n-th further button. A button of the HID Button page with usage u is button
// u - 1.

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

namespace DuziMouseButton {

inline constexpr std::int64_t left = 0;
inline constexpr std::int64_t right = 1;
inline constexpr std::int64_t middle = 2;
inline constexpr std::int64_t back = 3;
inline constexpr std::int64_t forward = 4;
inline constexpr std::int64_t highest = 31;

// Buttons 1 to 31 may open a ring; the left button never does.
constexpr bool isBindable(std::int64_t button) { return button >= right && button <= highest; }

// "Left button" ... "Forward button", then "Button 6" for 5 and so on.
std::string name(std::int64_t button);

// The standard button of a HID Button-page usage (2 to 32 gives 1 to 31); none for the left button
// (usage 1) and for usages past the last bindable button.
std::optional<std::int64_t> fromHidUsage(std::int64_t usage);

} // namespace DuziMouseButton

} // namespace vorn
