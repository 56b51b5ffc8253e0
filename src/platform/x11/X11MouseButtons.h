#pragma once
// The program's mouse-button numbers and X's, translated here only. X numbers its buttons from 1
// with the middle button 2 and the right 3, and 4 to 7 are the wheel; back is 8, forward 9.

#include <cstdint>
#include <optional>

namespace vorn::X11MouseButtons {

// X button of a program button; none for negative numbers.
std::optional<unsigned> toX(std::int64_t button);
// Program button of an X button; none for the wheel (4 to 7) and for 0.
std::optional<std::int64_t> fromX(unsigned xButton);

} // namespace vorn::X11MouseButtons
