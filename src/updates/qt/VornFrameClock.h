#pragma once
// The clock the update controls' motion reads: seconds since 1 January 2001, so every control on
// screen moves in step. Tests set their own.

#include <functional>

namespace vorn {

double updateControlsClock();
// Replaces the clock for every update control; an empty one restores the wall clock.
void setUpdateControlsClock(std::function<double()> clock);

} // namespace vorn
