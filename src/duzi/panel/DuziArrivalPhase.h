#pragma once
// Where a seat stands in its arrival.

namespace vorn {

enum class DuziArrivalPhase { hidden, shown, leaving };

} // namespace vorn
